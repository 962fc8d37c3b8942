#include "engine/net/HttpClient.h"

#include "engine/scene/Director.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

HttpRequest* HttpRequest::create()
{
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setResponseCallback(Object* target, std::function<void(HttpResponse*)> callback)
{
    m_target = target;
    m_callback = std::move(callback);
}

namespace {

HttpClient* s_client = nullptr;

// What the worker needs of a request. Engine objects never cross to the worker: their reference
// counts belong to the main thread.
struct Job {
    uint64_t id { 0 };
    std::string url;
    HttpLimits limits;
};

struct Outcome {
    uint64_t id { 0 };
    bool succeeded { false };
    long responseCode { 0 };
    std::vector<uint8_t> data;
    std::string error;
};

struct BodySink {
    std::vector<uint8_t>* data { nullptr };
    size_t limit { 0 };
    bool overflowed { false };
};

size_t appendBody(char* bytes, size_t size, size_t count, void* context)
{
    auto& sink = *static_cast<BodySink*>(context);
    size_t length = size * count;
    if (length > sink.limit - sink.data->size()) {
        sink.overflowed = true;
        return 0; // anything but `length` makes curl abort the transfer
    }
    sink.data->insert(sink.data->end(), bytes, bytes + length);
    return length;
}

HttpLimits sanitized(HttpLimits limits)
{
    limits.connectTimeoutSeconds = std::max(1L, limits.connectTimeoutSeconds);
    limits.totalTimeoutSeconds = std::max(1L, limits.totalTimeoutSeconds);
    limits.maxRedirects = std::max(0L, limits.maxRedirects);
    return limits;
}

}

struct HttpClient::State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::deque<Outcome> finished;
    uint64_t inFlight { 0 };
    bool stopping { false };
    HttpLimits limits;
    // Set (under the mutex) to abandon the transfer in flight; the worker clears it for each job.
    std::atomic<bool> cancelInFlight { false };
    CURLM* multi { nullptr };
    std::thread worker;

    // Main thread only: the requests sent and not yet completed or dropped, by id.
    std::map<uint64_t, Ref<HttpRequest>> pending;
    uint64_t nextId { 1 };
    // The director whose frames deliver our completions; cleared when it ends.
    Director* director { nullptr };

    void run();
    Outcome perform(Job const& job);
    // Forgets every request: queued, in flight, finished and undelivered. Main thread.
    void dropAll();
};

void HttpClient::State::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            job = std::move(queue.front());
            queue.pop_front();
            inFlight = job.id;
            cancelInFlight = false;
        }
        Outcome outcome = perform(job);
        std::lock_guard lock(mutex);
        if (inFlight == job.id && !cancelInFlight)
            finished.push_back(std::move(outcome));
        inFlight = 0;
    }
}

Outcome HttpClient::State::perform(Job const& job)
{
    Outcome outcome;
    outcome.id = job.id;
    CURL* easy = curl_easy_init();
    if (!easy) {
        outcome.error = "cannot start a transfer";
        return outcome;
    }
    char errorText[CURL_ERROR_SIZE] = {};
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
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);

    // The multi interface lets a shutdown or a director's end wake the worker at once.
    CURLcode code = CURLE_OK;
    bool cancelled = false;
    curl_multi_add_handle(multi, easy);
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (cancelInFlight) {
            cancelled = true;
            break;
        }
        if (running)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int messagesLeft = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &messagesLeft)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            code = message->data.result;
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.responseCode);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);

    if (cancelled) {
        outcome.error = "cancelled";
    } else if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.error = "response body larger than " + std::to_string(job.limits.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        outcome.error = errorText[0] ? errorText : curl_easy_strerror(code);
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

void HttpClient::State::dropAll()
{
    std::map<uint64_t, Ref<HttpRequest>> dropped;
    {
        std::lock_guard lock(mutex);
        queue.clear();
        finished.clear();
        if (inFlight)
            cancelInFlight = true;
        dropped.swap(pending);
    }
    if (multi)
        curl_multi_wakeup(multi);
    // Released outside the lock: a target's destructor may send again.
    dropped.clear();
}

HttpClient& HttpClient::shared()
{
    if (!s_client)
        s_client = new HttpClient();
    return *s_client;
}

void HttpClient::destroyShared()
{
    delete std::exchange(s_client, nullptr);
}

HttpClient::HttpClient()
    : m_state(std::make_unique<State>())
{
    static std::once_flag curlStarted;
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_state->multi = curl_multi_init();
    m_state->worker = std::thread([state = m_state.get()] { state->run(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        m_state->cancelInFlight = true;
    }
    m_state->wake.notify_all();
    curl_multi_wakeup(m_state->multi);
    m_state->worker.join();
    curl_multi_cleanup(std::exchange(m_state->multi, nullptr));
    m_state->dropAll();
}

void HttpClient::send(HttpRequest* request)
{
    if (!request)
        return;
    Director& director = Director::shared();
    // An ended director never steps again, so the completion could never be delivered.
    if (director.hasEnded())
        return;
    if (m_state->director != &director) {
        m_state->director = &director;
        director.setNetworkPump([] {
            if (s_client)
                s_client->dispatchCompletions();
        });
        director.addEndHandler([ended = &director] {
            if (s_client && s_client->m_state->director == ended) {
                s_client->m_state->director = nullptr;
                s_client->m_state->dropAll();
            }
        });
    }
    uint64_t id = m_state->nextId++;
    m_state->pending.emplace(id, request);
    {
        std::lock_guard lock(m_state->mutex);
        m_state->queue.push_back({ id, request->getUrl(), m_state->limits });
    }
    m_state->wake.notify_one();
}

void HttpClient::setLimits(HttpLimits const& limits)
{
    std::lock_guard lock(m_state->mutex);
    m_state->limits = sanitized(limits);
}

HttpLimits HttpClient::limits() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->limits;
}

size_t HttpClient::completionsWaiting() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->finished.size();
}

size_t HttpClient::transfersUnfinished() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->queue.size() + (m_state->inFlight ? 1 : 0);
}

void HttpClient::dispatchCompletions()
{
    std::deque<Outcome> batch;
    {
        std::lock_guard lock(m_state->mutex);
        batch.swap(m_state->finished);
    }
    for (Outcome& outcome : batch) {
        // A callback may end the director, which drops the rest, or even destroy this client.
        if (s_client != this)
            return;
        auto found = m_state->pending.find(outcome.id);
        if (found == m_state->pending.end())
            continue;
        Ref<HttpRequest> request = std::move(found->second);
        m_state->pending.erase(found);
        if (!request->getCallback())
            continue;
        // The frame's pool may be drained inside the callback (a director ending); hold the response too.
        auto* created = new HttpResponse();
        created->autorelease();
        Ref<HttpResponse> response(created);
        response->m_request = request;
        response->m_succeeded = outcome.succeeded;
        response->m_responseCode = outcome.responseCode;
        response->m_data = std::move(outcome.data);
        response->m_error = std::move(outcome.error);
        request->getCallback()(response.get());
    }
}

}
