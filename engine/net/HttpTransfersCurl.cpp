// The HTTP client's transfers on libcurl, one at a time on a worker thread.
#include "engine/net/HttpTransfers.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

namespace {

// Runs HTTP jobs with curl on one worker thread, while the main thread only queues jobs and
// collects outcomes. A job goes from the queue to the worker, which performs it without holding
// the mutex and then files the outcome in the finished list, until the main thread takes it. The
// mutex guards both lists, the id in flight and the stop flag. An abandoned transfer learns of it
// from an atomic flag, and a wakeup of the multi handle ends its wait, so neither dropping nor
// destruction waits for the network.
struct BodySink {
    std::vector<uint8_t>* data { nullptr };
    size_t limit { 0 };
    bool overflowed { false };
};

size_t appendBody(char* bytes, size_t size, size_t count, void* context)
{
    auto& sink = *static_cast<BodySink*>(context);
    size_t length = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap, whereas adding the
    // sizes could. With a limit of 10 and 8 bytes held, a chunk of 2 is taken and a chunk of 3
    // overflows.
    if (length > sink.limit - sink.data->size()) {
        sink.overflowed = true;
        return 0; // anything but `length` makes curl abort the transfer
    }
    sink.data->insert(sink.data->end(), bytes, bytes + length);
    return length;
}

class CurlTransfers final : public HttpTransfers {
public:
    CurlTransfers();
    ~CurlTransfers() override;

    void start(HttpJob job) override;
    std::deque<HttpOutcome> takeFinished() override;
    void dropAll() override;
    size_t finishedWaiting() const override;
    size_t unfinished() const override;

private:
    void run();
    HttpOutcome perform(HttpJob const& job);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<HttpJob> m_queue;
    std::deque<HttpOutcome> m_finished;
    // Id of the job the worker is performing, 0 when it has none; the client numbers its requests
    // from 1.
    uint64_t m_inFlight { 0 };
    bool m_stopping { false };
    // Set (under the mutex) to abandon the transfer in flight; the worker clears it for each job.
    std::atomic<bool> m_cancelInFlight { false };
    CURLM* m_multi { nullptr };
    std::thread m_worker;
};

CurlTransfers::CurlTransfers()
{
    static std::once_flag curlStarted;
    // curl's global setup must happen once per process and before any other use of it, however
    // many clients are made.
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    // Started last, because the worker uses the mutex, the queue and the multi handle at once.
    m_worker = std::thread([this] { run(); });
}

CurlTransfers::~CurlTransfers()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_cancelInFlight = true;
    }
    m_wake.notify_all();
    curl_multi_wakeup(m_multi);
    // The worker may still be inside the multi handle, so the handle is freed only after the join.
    // Jobs still queued are never performed.
    m_worker.join();
    curl_multi_cleanup(std::exchange(m_multi, nullptr));
}

void CurlTransfers::start(HttpJob job)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

std::deque<HttpOutcome> CurlTransfers::takeFinished()
{
    std::deque<HttpOutcome> batch;
    std::lock_guard lock(m_mutex);
    batch.swap(m_finished);
    return batch;
}

void CurlTransfers::dropAll()
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_finished.clear();
        if (m_inFlight)
            m_cancelInFlight = true;
    }
    // Of the multi functions, this is the one that may be called while another thread uses the
    // handle.
    curl_multi_wakeup(m_multi);
}

size_t CurlTransfers::finishedWaiting() const
{
    std::lock_guard lock(m_mutex);
    return m_finished.size();
}

size_t CurlTransfers::unfinished() const
{
    std::lock_guard lock(m_mutex);
    // An abandoned transfer still counts until the worker has let go of it.
    return m_queue.size() + (m_inFlight ? 1 : 0);
}

void CurlTransfers::run()
{
    for (;;) {
        HttpJob job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            // Marked in flight under the same lock that takes it off the queue, so a drop finds
            // the job in one place or the other.
            m_inFlight = job.id;
            m_cancelInFlight = false;
        }
        HttpOutcome outcome = perform(job);
        std::lock_guard lock(m_mutex);
        // Checked again under the lock: a drop may come after the transfer ended but before its
        // outcome is filed, and that outcome must not surface.
        if (m_inFlight == job.id && !m_cancelInFlight)
            m_finished.push_back(std::move(outcome));
        m_inFlight = 0;
    }
}

HttpOutcome CurlTransfers::perform(HttpJob const& job)
{
    HttpOutcome outcome;
    outcome.id = job.id;
    CURL* easy = curl_easy_init();
    if (!easy) {
        outcome.error = "cannot start a transfer";
        return outcome;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    // Curl keeps pointers to the sink and to the error text, so both must outlive the easy handle,
    // which is cleaned up before this method returns.
    BodySink sink { &outcome.data, job.limits.maxBodyBytes };
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Downloads come from web servers only; a redirect must not reach files or other schemes.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, job.limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, job.limits.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, job.limits.totalTimeoutSeconds);
    // Refuses an announced oversized body before it arrives; the sink catches the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // Keeps curl from using signals for its time-outs, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (!job.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, job.caFile.c_str());

    // The multi interface lets a shutdown or a director's end wake the worker at once.
    CURLcode code = CURLE_OK;
    bool cancelled = false;
    curl_multi_add_handle(m_multi, easy);
    for (int running = 1; running;) {
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (m_cancelInFlight) {
            cancelled = true;
            break;
        }
        // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent just
        // before the call is remembered and ends it at once, so a cancel set after the check above
        // is not missed.
        if (running)
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    int messagesLeft = 0;
    // The transfer's own result comes only through these messages, and must be read before the
    // handle is removed.
    while (CURLMsg* message = curl_multi_info_read(m_multi, &messagesLeft)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            code = message->data.result;
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.responseCode);
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);

    // The order matters: a body cut off by the sink reaches curl as a write error, so the overflow
    // is tested before the general failure to name the real reason.
    if (cancelled) {
        outcome.error = "cancelled";
    } else if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.error = "response body larger than " + std::to_string(job.limits.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        // A time-out's words may carry elapsed milliseconds, yet its cause stays "curl 28", so
        // repeated failures compare equal.
        outcome.cause = "curl " + std::to_string(code);
        std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
        // The two a player can do something about, said plainly; curl's own words follow.
        if (code == CURLE_PEER_FAILED_VERIFICATION)
            outcome.error = "certificate not trusted (" + detail + ")";
        else if (code == CURLE_SSL_CACERT_BADFILE)
            outcome.error = "cannot read the CA file " + job.caFile + " (" + detail + ")";
        else
            outcome.error = detail;
    } else if (outcome.responseCode != 200) {
        outcome.error = "HTTP status " + std::to_string(outcome.responseCode);
    } else {
        outcome.succeeded = true;
    }
    // A body that did not arrive whole is no body at all; an error page that did is kept.
    if (code != CURLE_OK || cancelled)
        outcome.data.clear();
    return outcome;
}

}

// Creating the backend already starts its thread, so the client calls this only when it has a
// first request.
std::unique_ptr<HttpTransfers> HttpTransfers::create()
{
    return std::make_unique<CurlTransfers>();
}

}
