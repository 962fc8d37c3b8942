#pragma once

#include "engine/net/HttpClient.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a transfer needs of a request. Engine objects never reach the transfers: their reference
// counts belong to the main thread, and a request may be dropped while its transfer runs.
struct HttpJob {
    uint64_t id { 0 };
    std::string url;
    HttpLimits limits;
    // Certificates to check HTTPS servers against; empty: the system's.
    std::string caFile;
};

// How a transfer ended, as the response will tell it.
struct HttpOutcome {
    uint64_t id { 0 };
    bool succeeded { false };
    long responseCode { 0 };
    std::vector<uint8_t> data;
    std::string error;
    // Why it failed, the same on every try that fails that way (the error's words may carry figures
    // that change from one try to the next); empty: the error's words themselves.
    std::string cause;
};

// The part of the HTTP client that moves bytes: curl on a worker thread natively, the browser's
// fetch in the browser build. It runs its jobs one at a time in the order given, so outcomes come
// out in the order the requests were sent. Every method is called on the main thread.
class HttpTransfers {
public:
    virtual ~HttpTransfers() = default;
    // Queues a job behind those not yet finished.
    virtual void start(HttpJob job) = 0;
    // The outcomes finished since the last take, oldest first.
    virtual std::deque<HttpOutcome> takeFinished() = 0;
    // Forgets every job: queued, in flight (abandoned at once where the transport allows it, and
    // its outcome never reported) and finished.
    virtual void dropAll() = 0;
    virtual size_t finishedWaiting() const = 0;
    virtual size_t unfinished() const = 0;

    // The backend of this build.
    static std::unique_ptr<HttpTransfers> create();
};

}
