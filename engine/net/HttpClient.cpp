#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/net/HttpTransfers.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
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

HttpLimits sanitized(HttpLimits limits)
{
    limits.connectTimeoutSeconds = std::max(1L, limits.connectTimeoutSeconds);
    limits.totalTimeoutSeconds = std::max(1L, limits.totalTimeoutSeconds);
    limits.maxRedirects = std::max(0L, limits.maxRedirects);
    return limits;
}

}

struct HttpClient::State {
    // Made with the first request, so a client that never fetches starts no thread.
    std::unique_ptr<HttpTransfers> transfers;
    mutable std::mutex settingsLock;
    HttpLimits limits;
    std::string caFile;
    // The cause of the last failure of each address whose last request failed: a retried failure
    // is logged once, until the address works, fails otherwise or the certificates trusted change.
    std::map<std::string, std::string> failing;

    // The requests sent and not yet completed or dropped, by id.
    std::map<uint64_t, Ref<HttpRequest>> pending;
    uint64_t nextId { 1 };
    bool ended { false };

    // Forgets every request: queued, in flight, finished and undelivered.
    void dropAll();
    // Notes how a request of the address ended; true for a failure not told since it last changed.
    bool isNewFailure(std::string const& url, HttpOutcome const& outcome);
};

bool HttpClient::State::isNewFailure(std::string const& url, HttpOutcome const& outcome)
{
    std::lock_guard lock(settingsLock);
    if (outcome.succeeded) {
        failing.erase(url);
        return false;
    }
    std::string const& cause = outcome.cause.empty() ? outcome.error : outcome.cause;
    auto [told, added] = failing.try_emplace(url, cause);
    if (!added && told->second == cause)
        return false;
    told->second = cause;
    return true;
}

void HttpClient::State::dropAll()
{
    if (transfers)
        transfers->dropAll();
    // Released after the transfers forgot them: a target's destructor may send again.
    std::map<uint64_t, Ref<HttpRequest>> dropped;
    dropped.swap(pending);
    dropped.clear();
}

HttpClient::HttpClient()
    : m_state(std::make_unique<State>())
{
}

HttpClient::~HttpClient()
{
    m_state->ended = true;
    m_state->transfers.reset();
    // Released after the transfers are gone: a target's destructor may try to send again.
    std::map<uint64_t, Ref<HttpRequest>> dropped;
    dropped.swap(m_state->pending);
}

void HttpClient::end()
{
    m_state->ended = true;
    m_state->dropAll();
}

void HttpClient::send(HttpRequest* request)
{
    // After the end no frame would deliver the completion.
    if (!request || m_state->ended)
        return;
    if (!m_state->transfers)
        m_state->transfers = HttpTransfers::create();
    uint64_t id = m_state->nextId++;
    m_state->pending.emplace(id, request);
    m_state->transfers->start({ id, request->getUrl(), limits(), caFile() });
}

void HttpClient::setLimits(HttpLimits const& limits)
{
    std::lock_guard lock(m_state->settingsLock);
    m_state->limits = sanitized(limits);
}

HttpLimits HttpClient::limits() const
{
    std::lock_guard lock(m_state->settingsLock);
    return m_state->limits;
}

void HttpClient::setCaFile(std::string path)
{
    std::error_code error;
    if (!path.empty())
        path = std::filesystem::absolute(path, error).lexically_normal().string();
    std::lock_guard lock(m_state->settingsLock);
    m_state->caFile = std::move(path);
    m_state->failing.clear();
}

std::string HttpClient::caFile() const
{
    std::lock_guard lock(m_state->settingsLock);
    return m_state->caFile;
}

size_t HttpClient::completionsWaiting() const
{
    return m_state->transfers ? m_state->transfers->finishedWaiting() : 0;
}

size_t HttpClient::transfersUnfinished() const
{
    return m_state->transfers ? m_state->transfers->unfinished() : 0;
}

void HttpClient::dispatchCompletions()
{
    if (!m_state->transfers)
        return;
    std::deque<HttpOutcome> batch = m_state->transfers->takeFinished();
    for (HttpOutcome& outcome : batch) {
        // A callback may end the frames, which drops the rest.
        if (m_state->ended)
            return;
        auto found = m_state->pending.find(outcome.id);
        if (found == m_state->pending.end())
            continue;
        Ref<HttpRequest> request = std::move(found->second);
        m_state->pending.erase(found);
        std::string const& url = request->getUrl();
        if (m_state->isNewFailure(url, outcome))
            log("HttpClient: GET %s failed: %s", url.c_str(), outcome.error.c_str());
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
