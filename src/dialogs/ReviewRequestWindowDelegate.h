#pragma once

// How the review request window tells its owner that it has finished. The window removes itself
// right after, so the owner only forgets its reference.
class ReviewRequestWindowDelegate {
public:
    virtual ~ReviewRequestWindowDelegate() = default;

    // 0: closed; 1: the player was sent to the store's review page.
    virtual void ReviewRequestWindowDelegateResult(int result) = 0;
};
