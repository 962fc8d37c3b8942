#pragma once

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One GET request. `tag` lets the receiver tell its requests apart.
class HttpRequest : public Object {
public:
    static HttpRequest* create();

    void setUrl(std::string url) { m_url = std::move(url); }
    std::string const& getUrl() const { return m_url; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    std::string const& getTag() const { return m_tag; }
    // Called on the main thread, inside the director's frame, with the finished response.
    // The object that owns the callback is retained until it has run.
    void setResponseCallback(Object* target, std::function<void(class HttpResponse*)> callback);
    Object* getTarget() const { return m_target.get(); }
    std::function<void(HttpResponse*)> const& getCallback() const { return m_callback; }

private:
    std::string m_url;
    std::string m_tag;
    Ref<Object> m_target;
    std::function<void(HttpResponse*)> m_callback;
};

// The outcome of a request. It succeeded only when the whole transfer finished with status 200.
class HttpResponse : public Object {
public:
    HttpRequest* getHttpRequest() const { return m_request.get(); }
    bool isSucceed() const { return m_succeeded; }
    long getResponseCode() const { return m_responseCode; }
    std::vector<uint8_t> const& getResponseData() const { return m_data; }
    std::string const& getErrorBuffer() const { return m_error; }

    Ref<HttpRequest> m_request;
    bool m_succeeded { false };
    long m_responseCode { 0 };
    std::vector<uint8_t> m_data;
    std::string m_error;
};

// Bounds of one transfer. Time-outs below one second are taken as one second, so no transfer waits
// forever; a body larger than `maxBodyBytes` aborts the transfer; a negative redirect limit follows none.
struct HttpLimits {
    long connectTimeoutSeconds { 10 };
    long totalTimeoutSeconds { 30 };
    size_t maxBodyBytes { 4 * 1024 * 1024 };
    long maxRedirects { 5 };
};

// Sends GET requests one at a time on a worker thread, started with the first request; completions
// are queued and delivered in order on the main thread by `dispatchCompletions`, which whatever
// steps the frames calls once per frame (the runtime hands it to the director). After `end` no
// completion runs, unfinished requests are dropped and new ones are refused. Only http and https
// are fetched, redirects included. A failed request is logged with its address and the reason,
// once while the same address keeps failing the same way (an owner that retries does not fill the
// log).
class HttpClient {
public:
    // The current runtime's client (engine/app/Runtime.h).
    static HttpClient& shared();

    HttpClient();
    // Stops the worker first, so nothing finishes while the requests are let go.
    ~HttpClient();
    HttpClient(HttpClient const&) = delete;
    HttpClient& operator=(HttpClient const&) = delete;

    void send(HttpRequest* request);
    void setLimits(HttpLimits const& limits);
    HttpLimits limits() const;
    // The certificates that HTTPS servers are checked against, in one PEM file, in place of the
    // system's; empty for the system's. Lets a player trust a private promotion server. The path is
    // made absolute when set. The browser build checks with the browser's certificates only.
    void setCaFile(std::string path);
    std::string caFile() const;
    // Delivers finished requests, oldest first.
    void dispatchCompletions();
    // Drops every request and refuses later ones: the frames that would deliver them have ended.
    void end();
    // Finished requests waiting for the next frame (for tests and diagnostics).
    size_t completionsWaiting() const;
    // Requests the worker has not finished with: queued, or the one in flight, abandoned or not
    // (for tests and diagnostics).
    size_t transfersUnfinished() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}
