#pragma once

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace promo_testing {

// A real web server on a loopback address (127.0.0.1 unless told otherwise) for the length of one
// test. Each path answers as it was told; any other path is looked up as a file under the static
// root, if one is set, or answers 404. Every request is logged before it is answered.
class PromoTestServer {
public:
    enum class Behaviour {
        Serve,
        // Announces the whole body but sends only its first half, then drops the connection.
        Truncate,
        // Answers as told, but only once the test releases it or ends, so a client time-out fires first.
        Hang,
        // Redirects (the status, 302 by default) to the body, an absolute URL.
        Redirect,
        // A body without end, sent as fast as the client takes it.
        Endless,
        // A body without end, one byte at a time: a byte for each `allowTrickle` credit, and once
        // released, a byte every 10 ms.
        Trickle,
    };

    explicit PromoTestServer(std::string address = "127.0.0.1");
    ~PromoTestServer();
    PromoTestServer(PromoTestServer const&) = delete;
    PromoTestServer& operator=(PromoTestServer const&) = delete;

    // Ends with '/': the promotion server's base URL.
    std::string baseURL() const;

    void serve(std::string const& path, std::string body, int status = 200, Behaviour behaviour = Behaviour::Serve);
    void serveStaticRoot(std::filesystem::path root);
    // Lets every hanging request answer now, and every trickle run freely.
    void release();
    // Lets trickling bodies send `bytes` more bytes.
    void allowTrickle(size_t bytes);
    // Bytes of trickling and endless bodies sent so far, and how many of those bodies have ended
    // (because the client went away or the server stopped).
    size_t bytesStreamed() const;
    size_t streamsEnded() const;

    // The paths requested so far, in order.
    std::vector<std::string> requests() const;
    size_t requestCount(std::string const& path) const;
    void clearRequests();

private:
    struct Route {
        std::string body;
        int status { 200 };
        Behaviour behaviour { Behaviour::Serve };
    };

    void answer(httplib::Request const& request, httplib::Response& response);
    // One piece of a trickling body, once it may go; false when the body is to end.
    bool trickle(httplib::DataSink& sink);
    bool endless(httplib::DataSink& sink);
    void streamEnded();

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased { false };
    bool m_stopping { false };
    size_t m_trickleCredit { 0 };
    size_t m_bytesStreamed { 0 };
    size_t m_streamsEnded { 0 };
    std::string m_address;
    std::map<std::string, Route> m_routes;
    std::filesystem::path m_staticRoot;
    std::vector<std::string> m_requests;

    httplib::Server m_server;
    int m_port { 0 };
    std::thread m_thread;
};

}
