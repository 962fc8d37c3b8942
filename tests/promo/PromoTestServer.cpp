/*
 * Runs a real HTTP server on its own thread and answers each request from a route set by the test,
 * or else from a static folder. Handlers and test code share the routes, the request log and the
 * stream counters, all under one mutex. A single condition variable wakes both hanging answers and
 * trickling streams, so ending the server means setting the stop flag and releasing them before
 * the thread is joined.
 */
#include "PromoTestServer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

namespace promo_testing {

PromoTestServer::PromoTestServer(std::string address)
    : m_address(std::move(address))
{
    // One request per connection: a connection kept alive would hold up the server's stop.
    m_server.set_keep_alive_max_count(1);
    m_server.Get(".*", [this](httplib::Request const& request, httplib::Response& response) { answer(request, response); });
    // The system picks a free port, so servers running side by side do not collide. Binding before
    // the thread starts means the port is known to `baseURL` as soon as the constructor returns.
    m_port = m_server.bind_to_any_port(m_address.c_str());
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // The socket already listens once bound; waiting for the loop keeps the first request prompt.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: the flag makes running streams return false, `release` wakes hanging answers,
// and only then can `stop` and `join` finish without waiting for them.
PromoTestServer::~PromoTestServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    release();
    m_server.stop();
    m_thread.join();
}

std::string PromoTestServer::baseURL() const
{
    return "http://" + m_address + ":" + std::to_string(m_port) + "/";
}

// A second call for the same path replaces the first. Routes win over the static folder.
void PromoTestServer::serve(std::string const& path, std::string body, int status, Behaviour behaviour)
{
    std::lock_guard lock(m_mutex);
    m_routes[path] = { std::move(body), status, behaviour };
}

void PromoTestServer::serveStaticRoot(std::filesystem::path root)
{
    std::lock_guard lock(m_mutex);
    m_staticRoot = std::move(root);
}

// Lasting: once released, a later request to a hanging route is answered at once.
void PromoTestServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_isReleased = true;
    }
    m_released.notify_all();
}

// Credit adds up: after `allowTrickle(3)` three bytes go out, one per call of `trickle`, and the
// stream then waits again.
void PromoTestServer::allowTrickle(size_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_trickleCredit += bytes;
    }
    m_released.notify_all();
}

size_t PromoTestServer::bytesStreamed() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesStreamed;
}

size_t PromoTestServer::streamsEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_streamsEnded;
}

// Called again and again while it returns true, sending at most one byte each time. Without credit
// it waits 10 ms and returns, which lets it notice a client that has gone. After `release` it
// sends a byte even without credit, at the pace of that wait.
bool PromoTestServer::trickle(httplib::DataSink& sink)
{
    {
        std::unique_lock lock(m_mutex);
        m_released.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stopping || m_trickleCredit > 0; });
        if (m_stopping)
            return false;
        if (m_trickleCredit > 0)
            --m_trickleCredit;
        else if (!m_isReleased)
            return sink.is_writable(); // nothing to send yet; end only when the client is gone
    }
    // Written with the mutex free, so a slow client does not block the test or other requests. The
    // byte is counted only once the write succeeds.
    if (!sink.write("x", 1))
        return false;
    std::lock_guard lock(m_mutex);
    ++m_bytesStreamed;
    return true;
}

bool PromoTestServer::endless(httplib::DataSink& sink)
{
    // One shared block of 64 KiB, so the count of streamed bytes grows in steps of 65536.
    static std::string const chunk(64 * 1024, 'z');
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
    }
    if (!sink.write(chunk.data(), chunk.size()))
        return false;
    std::lock_guard lock(m_mutex);
    m_bytesStreamed += chunk.size();
    return true;
}

void PromoTestServer::streamEnded()
{
    std::lock_guard lock(m_mutex);
    ++m_streamsEnded;
}

std::vector<std::string> PromoTestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t PromoTestServer::requestCount(std::string const& path) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count(m_requests.begin(), m_requests.end(), path));
}

void PromoTestServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void PromoTestServer::answer(httplib::Request const& request, httplib::Response& response)
{
    std::unique_lock lock(m_mutex);
    // Logged before the route is looked up, so requests answered with 404 are counted too.
    m_requests.push_back(request.path);
    auto found = m_routes.find(request.path);
    if (found == m_routes.end()) {
        // The leading slash is cut off because joining an absolute path would replace the root
        // instead of extending it.
        std::ifstream file(m_staticRoot / request.path.substr(1), std::ios::binary);
        if (m_staticRoot.empty() || request.path.find("..") != std::string::npos || !file) {
            response.status = 404;
            return;
        }
        response.set_content(std::string(std::istreambuf_iterator<char>(file), {}), "application/octet-stream");
        return;
    }
    // A copy, because the mutex is given up during the wait and after it, and `serve` may then
    // change the entry.
    Route route = found->second;
    if (route.behaviour == Behaviour::Hang)
        m_released.wait_for(lock, std::chrono::seconds(20), [this] { return m_isReleased; });
    lock.unlock();
    response.status = route.status;
    if (route.behaviour == Behaviour::Redirect) {
        // 200 is no redirect status, so it becomes 302; a route set to 301 keeps its 301.
        response.set_redirect(route.body, route.status == 200 ? 302 : route.status);
        return;
    }
    if (route.behaviour == Behaviour::Trickle || route.behaviour == Behaviour::Endless) {
        bool trickles = route.behaviour == Behaviour::Trickle;
        response.set_chunked_content_provider(
            "application/octet-stream",
            [this, trickles](size_t, httplib::DataSink& sink) { return trickles ? trickle(sink) : endless(sink); },
            [this](bool) { streamEnded(); });
        return;
    }
    if (route.behaviour == Behaviour::Truncate) {
        // Shared with the callback, which runs after this method has returned. The full length is
        // announced but only half is sent: of 80 bytes the client gets 40 before the connection
        // drops.
        auto body = std::make_shared<std::string>(std::move(route.body));
        response.set_content_provider(body->size(), "application/octet-stream",
            [body](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false; // drops the connection with the rest of the body unsent
                sink.write(body->data(), body->size() / 2);
                return true;
            });
        return;
    }
    response.set_content(route.body, "application/octet-stream");
}

}
