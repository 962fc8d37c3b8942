// The HTTP client's transfers on the browser's own requests (emscripten's fetch), one at a time.
// Everything here runs on the page's main thread: the browser reports a transfer between frames,
// and the director's frame delivers it, as natively.
//
// What the browser does not let us hold as curl does: it follows redirects itself (up to its own
// limit, to http and https only), so `maxRedirects` is not applied; it has one time-out for the
// whole transfer, so `connectTimeoutSeconds` is covered by `totalTimeoutSeconds`; and it keeps the
// body it received so far itself, so an oversized body is refused as soon as its announced length
// or its progress passes the limit, not before the first bytes arrive. A request to another origin
// succeeds only when that server allows it (CORS).
//
// The browser writes every request that gets no answer on the page's console (a name that does
// not resolve, a refused connection, a cross-origin refusal), and the game's owners retry at every
// start and return to the foreground. So an origin that gave no answer is asked nothing more while
// the page lives, until the browser says it is back online: its later requests fail at once.
#include "engine/base/Log.h"
#include "engine/net/HttpTransfers.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

// emscripten's fetch frees a closed fetch but lets its browser request run on, which would later
// write into the freed memory: the request is aborted first. Aborting does not report an error.
EM_JS(void, escape_abort_fetch_request, (uint32_t id), {
    var request = Fetch.xhrs[id - 1];
    if (request)
        request.abort();
});

// The origins that gave no answer are kept on the module, which outlives each game a page starts
// on it. 1 when `url`'s origin is one of them.
EM_JS(int, escape_fetch_origin_unanswered, (char const* url), {
    var origins = Module.escapeUnansweredOrigins;
    if (!origins)
        return 0;
    try {
        return origins.has(new URL(UTF8ToString(url)).origin) ? 1 : 0;
    } catch (error) {
        return 0;
    }
});

// Notes that `url`'s origin gave no answer: 1 when it was not noted yet.
EM_JS(int, escape_fetch_note_unanswered, (char const* url), {
    var origin;
    try {
        origin = new URL(UTF8ToString(url)).origin;
    } catch (error) {
        return 0;
    }
    if (!Module.escapeUnansweredOrigins) {
        var origins = new Set();
        Module.escapeUnansweredOrigins = origins;
        if (typeof addEventListener === 'function')
            addEventListener('online', function () { origins.clear(); });
    }
    if (Module.escapeUnansweredOrigins.has(origin))
        return 0;
    Module.escapeUnansweredOrigins.add(origin);
    return 1;
});

namespace engine {

namespace {

// Why a request to an origin that gave no answer fails without being sent; the same every time.
constexpr char const* kNotAsked = "not sent: its server gave no answer before (asked again once the browser is back online)";

bool isWebUrl(std::string const& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

void cancel(emscripten_fetch_t* fetch)
{
    escape_abort_fetch_request(fetch->id);
    emscripten_fetch_close(fetch);
}

class FetchTransfers final : public HttpTransfers {
public:
    ~FetchTransfers() override { abandonInFlight(); }

    void start(HttpJob job) override
    {
        m_queue.push_back(std::move(job));
        startNext();
    }

    std::deque<HttpOutcome> takeFinished() override { return std::exchange(m_finished, {}); }

    void dropAll() override
    {
        m_queue.clear();
        m_finished.clear();
        abandonInFlight();
    }

    size_t finishedWaiting() const override { return m_finished.size(); }
    size_t unfinished() const override { return m_queue.size() + (m_inFlight ? 1 : 0); }

private:
    // Starts the first queued job unless one is in flight. A job the browser must not fetch
    // finishes at once, with its reason.
    void startNext()
    {
        while (!m_inFlight && !m_queue.empty()) {
            m_job = std::move(m_queue.front());
            m_queue.pop_front();
            if (!isWebUrl(m_job.url)) {
                m_finished.push_back({ m_job.id, false, 0, {}, "refused " + m_job.url + ": only http and https are fetched" });
                continue;
            }
            if (escape_fetch_origin_unanswered(m_job.url.c_str())) {
                m_finished.push_back({ m_job.id, false, 0, {}, kNotAsked });
                continue;
            }
            emscripten_fetch_attr_t attributes;
            emscripten_fetch_attr_init(&attributes);
            std::strcpy(attributes.requestMethod, "GET");
            attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
            // Milliseconds in 32 bits: about 49 days at most, which no transfer needs.
            attributes.timeoutMSecs = static_cast<uint32_t>(uint64_t(std::min(m_job.limits.totalTimeoutSeconds, 4'000'000L)) * 1000);
            attributes.userData = this;
            attributes.onsuccess = &FetchTransfers::onDone;
            attributes.onerror = &FetchTransfers::onDone;
            attributes.onprogress = &FetchTransfers::onProgress;
            m_startedAt = emscripten_get_now();
            // The browser may refuse the request before emscripten_fetch returns, and then the job is
            // over (and maybe the next one started) by the time it does.
            m_inFlight = true;
            m_fetch = nullptr;
            uint64_t const id = m_job.id;
            emscripten_fetch_t* fetch = emscripten_fetch(&attributes, m_job.url.c_str());
            if (m_inFlight && m_job.id == id && !m_fetch)
                m_fetch = fetch;
        }
    }

    // The fetch of the job in flight, or a fetch that is over and must be ignored.
    static FetchTransfers* current(emscripten_fetch_t* fetch)
    {
        auto* self = static_cast<FetchTransfers*>(fetch->userData);
        return self->m_inFlight && (fetch == self->m_fetch || !self->m_fetch) ? self : nullptr;
    }

    static void onProgress(emscripten_fetch_t* fetch)
    {
        FetchTransfers* self = current(fetch);
        if (!self)
            return;
        size_t const limit = self->m_job.limits.maxBodyBytes;
        if (fetch->totalBytes <= limit && fetch->dataOffset + fetch->numBytes <= limit)
            return;
        self->release(fetch, cancel);
        self->complete({ self->m_job.id, false, 0, {}, self->tooLarge() });
    }

    static void onDone(emscripten_fetch_t* fetch)
    {
        FetchTransfers* self = current(fetch);
        if (!self)
            return;
        HttpLimits const& limits = self->m_job.limits;
        HttpOutcome outcome { self->m_job.id, false, fetch->status, {}, {} };
        if (fetch->status == 0) {
            double const elapsed = (emscripten_get_now() - self->m_startedAt) / 1000;
            bool const timedOut = elapsed >= double(limits.totalTimeoutSeconds);
            outcome.error = timedOut ? "timed out" : "transfer failed";
            // A slow server may answer next time; one that did not answer at all will not.
            if (!timedOut && escape_fetch_note_unanswered(self->m_job.url.c_str()))
                log("HttpClient: no answer from the server of %s: the page asks it nothing more until the browser is back online",
                    self->m_job.url.c_str());
        } else if (fetch->numBytes > limits.maxBodyBytes) {
            outcome.responseCode = 0;
            outcome.error = self->tooLarge();
        } else {
            // The whole body arrived: kept, whether it is the answer or an error page.
            if (fetch->data && fetch->numBytes > 0)
                outcome.data.assign(fetch->data, fetch->data + fetch->numBytes);
            if (fetch->status == 200)
                outcome.succeeded = true;
            else
                outcome.error = "HTTP status " + std::to_string(fetch->status);
        }
        self->release(fetch, [](emscripten_fetch_t* done) { emscripten_fetch_close(done); });
        self->complete(std::move(outcome));
    }

    std::string tooLarge() const
    {
        return "response body larger than " + std::to_string(m_job.limits.maxBodyBytes) + " bytes";
    }

    // Lets go of the job's fetch. The job is over first: a close may report the fetch once more.
    void release(emscripten_fetch_t* fetch, void (*close)(emscripten_fetch_t*))
    {
        m_inFlight = false;
        m_fetch = nullptr;
        close(fetch);
    }

    void complete(HttpOutcome outcome)
    {
        m_finished.push_back(std::move(outcome));
        startNext();
    }

    void abandonInFlight()
    {
        if (m_inFlight && m_fetch)
            release(m_fetch, cancel);
        m_inFlight = false;
    }

    std::deque<HttpJob> m_queue;
    std::deque<HttpOutcome> m_finished;
    // The job in flight, while `m_inFlight`.
    HttpJob m_job;
    bool m_inFlight { false };
    // Its fetch; null while emscripten_fetch has not returned it yet.
    emscripten_fetch_t* m_fetch { nullptr };
    double m_startedAt { 0 };
};

}

std::unique_ptr<HttpTransfers> HttpTransfers::create()
{
    return std::make_unique<FetchTransfers>();
}

}
