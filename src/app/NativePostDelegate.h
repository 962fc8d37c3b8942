#pragma once

// Receives the host's report that a post (a share or a tweet) has ended. The host hands the
// delegate back as a 64-bit number, so whoever starts a post must outlive it.
class NativePostDelegate {
public:
    virtual ~NativePostDelegate() = default;
    virtual void NativePostDelegatePostEnd(int result) = 0;
};
