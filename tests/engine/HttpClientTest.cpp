/*
 * Sends requests through the engine's shared HttpClient to servers on the loopback interface and
 * checks what reaches the callbacks. In the fixture, get() builds a request whose callback copies
 * the outcome into m_done. From there waitForFinished() waits without stepping frames, so finished
 * transfers stay queued, while runUntilDone() steps frames until they are delivered. Tests that
 * must catch a transfer midway watch the server's arrival counters, which its handlers raise on
 * other threads. Several tests end or relaunch the engine with work outstanding and then look for
 * completions that should not come.
 */
#include "support/HeadlessFixture.h"
#include "support/tls/TestCertificates.h"

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/net/HttpClient.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The cases in the first test sit at this limit and just past it. They spell 1024 and 1025 out in
// paths and error texts, so a new value here means changing those too.
constexpr size_t kBodyCap = 1024;

// A real HTTP server on the loopback interface, for the length of one test.
class TestServer {
public:
    TestServer()
    {
        m_server.Get("/ok", [this](httplib::Request const&, httplib::Response& response) {
            ++m_okArrivals;
            response.set_content("hello", "text/plain");
        });
        m_server.Get("/missing", [](httplib::Request const&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Get("/error", [](httplib::Request const&, httplib::Response& response) {
            response.status = 500;
            response.set_content("broken", "text/plain");
        });
        // Answers only once the test is over, so any client time-out fires first.
        m_server.Get("/slow", [this](httplib::Request const&, httplib::Response& response) {
            // Counted before the wait below, so a test that sees the count knows the client is
            // still without an answer.
            ++m_slowArrivals;
            // At most 1000 rounds of 10 ms, so the handler ends after roughly ten seconds even if
            // nobody releases it.
            for (int waited = 0; !m_released && waited < 1000; ++waited)
                std::this_thread::sleep_for(10ms);
            response.set_content("late", "text/plain");
        });
        m_server.Get(R"(/sized/(\d+))", [](httplib::Request const& request, httplib::Response& response) {
            // The size comes from the path: "/sized/1025" answers with 1025 bytes, one over the
            // client's limit.
            response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "application/octet-stream");
        });
        // No length announced: the client only learns the size while the body arrives.
        m_server.Get(R"(/chunked/(\d+))", [](httplib::Request const& request, httplib::Response& response) {
            size_t total = std::stoul(request.matches[1]);
            // The provider is called again and again with the number of bytes sent so far. For
            // "/chunked/4096" that makes sixteen chunks of 256 bytes, unless the client hangs up
            // earlier.
            response.set_chunked_content_provider("application/octet-stream",
                [total](size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    // The last chunk is cut to what remains, so the body ends exactly at the
                    // requested total.
                    std::string chunk(std::min<size_t>(256, total - offset), 'y');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        m_server.Get(R"(/hops/(\d+))", [](httplib::Request const& request, httplib::Response& response) {
            // Each answer redirects to a path one lower, so "/hops/3" takes three redirects (3 to
            // 2 to 1 to 0), which is the fixture's limit, and "/hops/4" takes one too many.
            int left = std::stoi(request.matches[1]);
            if (left == 0)
                response.set_content("arrived", "text/plain");
            else
                response.set_redirect("/hops/" + std::to_string(left - 1));
        });
        m_server.Get("/to-file", [](httplib::Request const&, httplib::Response& response) {
            // Leaves HTTP by way of a redirect, so the scheme has to be refused on a later hop and
            // not just in the address the caller gave.
            response.set_redirect("file:///etc/passwd");
        });
        // Unavailable until the test says otherwise.
        m_server.Get("/flaky", [this](httplib::Request const&, httplib::Response& response) {
            if (m_flakyWorks) {
                response.set_content("up", "text/plain");
            } else {
                response.status = 503;
            }
        });
        // Bound before the thread starts, so the port is known and url() is usable as soon as the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }

    ~TestServer()
    {
        // Must come before the stop and the join: the server waits for its running handlers, and a
        // "/slow" one would otherwise sit out the rest of its ten seconds.
        m_released = true;
        m_server.stop();
        m_thread.join();
    }

    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Requests of "/ok" and "/slow" that reached the server: a slow one that arrived is in flight.
    int okArrivals() const { return m_okArrivals; }
    int slowArrivals() const { return m_slowArrivals; }
    void setFlakyWorks(bool works) { m_flakyWorks = works; }

private:
    httplib::Server m_server;
    int m_port { 0 };
    std::atomic<bool> m_released { false };
    std::atomic<bool> m_flakyWorks { false };
    // Raised on the server's threads and read on the test's thread, hence atomic, like the flags
    // above.
    std::atomic<int> m_okArrivals { 0 };
    std::atomic<int> m_slowArrivals { 0 };
    std::thread m_thread;
};

// A port on which nothing listens: bound once by us, then let go.
int closedPort()
{
    // The port stays 0 in the zeroed address, which asks the system to pick a free one;
    // getsockname() then reads back which it was. The socket never listens, so a connection to
    // that port is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Tells the test when it is destroyed.
class Probe : public Object {
public:
    explicit Probe(bool& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Probe() override { m_destroyed = true; }

private:
    // The flag must outlive the probe, whose last reference may be dropped by the client long
    // after the test has released its own.
    bool& m_destroyed;
};

// Polls every 2 ms for up to ten seconds, well beyond the client's one-second time-outs. The
// condition may do work of its own, as runUntilDone() does by stepping a frame on each call.
bool waitUntil(std::function<bool()> const& done)
{
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
        if (done())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    // One last look, so a condition that came true during the final sleep still counts.
    return done();
}


}

class HttpClientTest : public testing_support::HeadlessFixture {
protected:
    // What a callback saw, copied out so that the checks can run later without the response
    // object.
    struct Completion {
        std::string tag;
        bool succeeded;
        // 0 when no HTTP answer came at all, as with a refused connection.
        long code;
        std::string body;
        std::string error;
        bool onMainThread;
        // The director's frame count at the moment the callback ran.
        uint64_t frame;
    };

    void engineStarted() override
    {
        HeadlessFixture::engineStarted();
        // One-second time-outs keep the "/slow" case short; the body and redirect limits are the
        // ones the case table probes from both sides.
        HttpClient::shared().setLimits({ .connectTimeoutSeconds = 1, .totalTimeoutSeconds = 1, .maxBodyBytes = kBodyCap, .maxRedirects = 3 });
    }

    HttpRequest* get(std::string const& url, std::string const& tag, Object* target = nullptr,
        std::function<void()> after = {})
    {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        // `after` is captured by value because get() returns long before the callback runs. The
        // record is stored first, so a completion that ends the director in `after` is still found
        // in m_done.
        request->setResponseCallback(target, [this, after](HttpResponse* response) {
            auto const& data = response->getResponseData();
            m_done.push_back({ response->getHttpRequest()->getTag(), response->isSucceed(),
                response->getResponseCode(), std::string(data.begin(), data.end()), response->getErrorBuffer(),
                std::this_thread::get_id() == m_mainThread, director().frameCount() });
            if (after)
                after();
        });
        HttpClient::shared().send(request);
        return request;
    }

    // Steps no frame, so the finished transfers stay in the client's queue. Tests use it to fix
    // the moment between a transfer ending and its callback running.
    bool waitForFinished(size_t count)
    {
        return waitUntil([count] { return HttpClient::shared().completionsWaiting() >= count; });
    }

    // Steps frames, as the game would, until `count` completions have run.
    bool runUntilDone(size_t count)
    {
        // More than `count` completions may run in the same frame, hence the >= here; a test that
        // needs the exact number checks it afterwards.
        return waitUntil([this, count] {
            frames(1);
            return m_done.size() >= count;
        });
    }

    std::vector<std::string> tags() const
    {
        std::vector<std::string> result;
        for (auto const& completion : m_done)
            result.push_back(completion.tag);
        return result;
    }

    TestServer m_server;
    // Filled by the callbacks in the order they run, so an index here is a place in the delivery
    // order.
    std::vector<Completion> m_done;
    // Taken while the fixture is being built, which happens on the thread that runs the test and
    // steps the frames.
    std::thread::id m_mainThread { std::this_thread::get_id() };
};

// Sends every case at once and compares by index, so it also relies on completions coming in the
// order the requests were sent. A status other than 200 fails but still hands over its body, while
// a transfer that is cut short gives an empty one.
TEST_F(HttpClientTest, OnlyACompleteStatus200TransferSucceeds)
{
    struct Case {
        std::string url;
        bool succeeded;
        long code; // -1: any
        std::string body;
        std::string errorHas;
    };
    Case const cases[] = {
        { m_server.url("/ok"), true, 200, "hello", "" },
        { m_server.url("/missing"), false, 404, "not here", "404" },
        { m_server.url("/error"), false, 500, "broken", "500" },
        { m_server.url("/hops/3"), true, 200, "arrived", "" },
        { m_server.url("/hops/4"), false, -1, "", "redirects" },
        { m_server.url("/sized/1024"), true, 200, std::string(kBodyCap, 'x'), "" },
        { m_server.url("/sized/1025"), false, -1, "", "larger than 1024" },
        { m_server.url("/chunked/4096"), false, -1, "", "larger than 1024" },
        { m_server.url("/to-file"), false, -1, "", "file" },
        { "file:///etc/passwd", false, 0, "", "file" },
        { "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", false, 0, "", "connect" },
        { m_server.url("/slow"), false, -1, "", "timed out" },
    };
    // The address doubles as the tag, which lets the loop below prove that each result belongs to
    // its case.
    for (auto const& c : cases)
        get(c.url, c.url);
    ASSERT_TRUE(runUntilDone(std::size(cases)));

    // Guards the index into the table below, since runUntilDone() would also accept extra
    // completions.
    ASSERT_EQ(m_done.size(), std::size(cases));
    for (size_t index = 0; index < m_done.size(); ++index) {
        auto const& c = cases[index];
        auto const& done = m_done[index];
        EXPECT_EQ(done.tag, c.url);
        EXPECT_EQ(done.succeeded, c.succeeded) << c.url << ": " << done.error;
        if (c.code >= 0) {
            EXPECT_EQ(done.code, c.code) << c.url;
        }
        EXPECT_EQ(done.body, c.body) << c.url;
        if (c.succeeded) {
            EXPECT_EQ(done.error, "") << c.url;
        } else {
            EXPECT_NE(done.error.find(c.errorHas), std::string::npos) << c.url << ": " << done.error;
        }
    }
}

TEST_F(HttpClientTest, LimitsNeverMeanWaitingForever)
{
    // Zero and negative time-outs are expected to become one second and a negative redirect limit
    // to become 0, while the body limit is taken as given.
    HttpClient::shared().setLimits({ .connectTimeoutSeconds = 0, .totalTimeoutSeconds = -5, .maxBodyBytes = 7, .maxRedirects = -1 });
    HttpLimits limits = HttpClient::shared().limits();
    EXPECT_EQ(limits.connectTimeoutSeconds, 1);
    EXPECT_EQ(limits.totalTimeoutSeconds, 1);
    EXPECT_EQ(limits.maxBodyBytes, 7u);
    EXPECT_EQ(limits.maxRedirects, 0);

    get(m_server.url("/hops/1"), "one hop");
    // With no redirects allowed a single hop already fails. The body limit cannot be the cause:
    // "arrived" is exactly 7 bytes long.
    ASSERT_TRUE(runUntilDone(1));
    EXPECT_FALSE(m_done[0].succeeded);
}

TEST_F(HttpClientTest, CompletionsArriveInOrderOnlyInsideAFrameOnTheMainThread)
{
    get(m_server.url("/ok"), "first");
    get(m_server.url("/missing"), "second");
    get(m_server.url("/ok"), "third");
    ASSERT_TRUE(waitForFinished(3));
    // All three transfers are over, yet no callback may have run, because no frame has been
    // stepped.
    EXPECT_TRUE(m_done.empty());

    // The callbacks should see the count of the frame they run in, which is one more than the
    // count before it.
    uint64_t frame = director().frameCount() + 1;
    frames(1);
    EXPECT_EQ(tags(), (std::vector<std::string> { "first", "second", "third" }));
    for (auto const& completion : m_done) {
        EXPECT_TRUE(completion.onMainThread) << completion.tag;
        EXPECT_EQ(completion.frame, frame) << completion.tag;
    }
    EXPECT_EQ(HttpClient::shared().completionsWaiting(), 0u);
}

TEST_F(HttpClientTest, TargetIsRetainedUntilItsCompletionHasRun)
{
    bool destroyed = false;
    auto* probe = new Probe(destroyed);
    bool aliveInCompletion = false;
    get(m_server.url("/ok"), "probe", probe, [&] { aliveInCompletion = !destroyed; });
    // Gives up the test's own reference, so from here on the probe lives only as long as something
    // else holds it.
    probe->release();

    // The request's own autorelease is drained; the client's reference keeps the target.
    AutoreleasePool::shared().drain();
    ASSERT_TRUE(waitForFinished(1));
    EXPECT_FALSE(destroyed);
    ASSERT_TRUE(runUntilDone(1));
    // Recorded inside the callback, so the two checks together place the destruction after the
    // completion and not before or during it.
    EXPECT_TRUE(aliveInCompletion);
    EXPECT_TRUE(destroyed);
}

// Covers each stage a request can be in when the director ends: finished but not delivered, in
// flight, queued behind another, and sent afterwards. The probes show that the targets are
// released without their callbacks having run.
TEST_F(HttpClientTest, NothingCompletesAfterTheDirectorEndsAndTheNextEngineWorks)
{
    bool finishedTargetGone = false;
    bool slowTargetGone = false;
    bool lateTargetGone = false;
    auto* finishedTarget = new Probe(finishedTargetGone);
    auto* slowTarget = new Probe(slowTargetGone);
    auto* lateTarget = new Probe(lateTargetGone);

    get(m_server.url("/ok"), "finished", finishedTarget);
    // The first transfer must be over before the slow one is sent, so that it is waiting for
    // delivery when the director ends.
    ASSERT_TRUE(waitForFinished(1));
    get(m_server.url("/slow"), "in flight", slowTarget);
    get(m_server.url("/ok"), "queued");
    // The arrival proves that the slow request is in flight and not just queued.
    ASSERT_TRUE(waitUntil([this] { return m_server.slowArrivals() == 1; }));
    finishedTarget->release();
    slowTarget->release();

    director().end();
    get(m_server.url("/ok"), "sent after the end", lateTarget);
    lateTarget->release();
    // Frees what the requests' autorelease still holds, so that a target left alive after this
    // would be held by the client.
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(finishedTargetGone);
    EXPECT_TRUE(slowTargetGone);
    EXPECT_TRUE(lateTargetGone);

    // Once the worker has let go of the abandoned transfer, anything it wrongly kept would show.
    ASSERT_TRUE(waitUntil([] { return HttpClient::shared().transfersUnfinished() == 0; }));
    // Tries both ways a leftover could be delivered: through stepped frames and by a direct
    // dispatch.
    frames(2);
    HttpClient::shared().dispatchCompletions();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(m_done.empty()) << m_done.front().tag;
    // The one arrival is the request that finished before the end.
    EXPECT_EQ(m_server.okArrivals(), 1) << "a request queued or sent after the end was fetched";

    relaunch();
    get(m_server.url("/ok"), "next engine");
    ASSERT_TRUE(runUntilDone(1));
    EXPECT_EQ(tags(), std::vector<std::string> { "next engine" });
}

TEST_F(HttpClientTest, EndingTheDirectorInACompletionDropsTheRestOfTheFrame)
{
    get(m_server.url("/ok"), "ends", nullptr, [this] { director().end(); });
    get(m_server.url("/ok"), "dropped");
    // Both must be finished before the frame is stepped, so that the first callback ends the
    // director while the second completion is already due.
    ASSERT_TRUE(waitForFinished(2));
    frames(1);
    HttpClient::shared().dispatchCompletions();
    EXPECT_EQ(tags(), std::vector<std::string> { "ends" });
}

TEST_F(HttpClientTest, ThrowingTheEngineAwayAbandonsATransferInFlight)
{
    get(m_server.url("/slow"), "abandoned");
    // Without this wait the relaunch might come before the request had left the client, and
    // nothing would be in flight.
    ASSERT_TRUE(waitUntil([this] { return m_server.slowArrivals() == 1; }));
    relaunch();
    frames(2);
    EXPECT_TRUE(m_done.empty());

    get(m_server.url("/ok"), "fresh client");
    ASSERT_TRUE(runUntilDone(1));
    EXPECT_EQ(tags(), std::vector<std::string> { "fresh client" });
}

TEST_F(HttpClientTest, AFailedRequestIsLoggedOnceWithItsAddressAndTheReason)
{
    std::vector<std::string> logged;
    engine::setLogSink([&](std::string const& line) { logged.push_back(line); });
    // Declared after `logged`, so it is destroyed first, and the sink is gone before the list it
    // writes to. This holds as well when an ASSERT leaves the test early.
    struct SinkBack {
        ~SinkBack() { engine::setLogSink(nullptr); }
    } back;

    // A retried failure is logged once; a success forgets it, so the next failure is logged again.
    for (int attempt = 0; attempt < 3; ++attempt)
        get(m_server.url("/missing"), "missing");
    get(m_server.url("/error"), "error");
    get(m_server.url("/flaky"), "flaky down");
    get(m_server.url("/ok"), "ok");
    // Every earlier request must be answered before the switch below, or "flaky down" might find
    // the server already working.
    ASSERT_TRUE(runUntilDone(6));
    m_server.setFlakyWorks(true);
    get(m_server.url("/flaky"), "flaky up");
    ASSERT_TRUE(runUntilDone(7));
    m_server.setFlakyWorks(false);
    get(m_server.url("/flaky"), "flaky down again");
    ASSERT_TRUE(runUntilDone(8));

    std::string const failed = " failed: HTTP status ";
    // Eight requests leave four lines: one for the three tries of "/missing", one for "/error",
    // and two for "/flaky", whose failures have a success between them.
    EXPECT_EQ(logged,
        (std::vector<std::string> { "HttpClient: GET " + m_server.url("/missing") + failed + "404",
            "HttpClient: GET " + m_server.url("/error") + failed + "500", "HttpClient: GET " + m_server.url("/flaky") + failed + "503",
            "HttpClient: GET " + m_server.url("/flaky") + failed + "503" }));
}

TEST_F(HttpClientTest, AnUntrustedCertificateIsRefusedWithTheReasonUntilItsCaFileIsTrusted)
{
    std::optional<testing_support::TestCertificates> certificates = testing_support::makeTestCertificates(tempDir());
    ASSERT_TRUE(certificates);
    httplib::SSLServer server(certificates->certificateFile.c_str(), certificates->keyFile.c_str());
    ASSERT_TRUE(server.is_valid());
    // One request a connection, so that stopping never waits for an idle one to time out.
    server.set_keep_alive_max_count(1);
    server.Get("/ok", [](httplib::Request const&, httplib::Response& response) { response.set_content("secure", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    // Declared after the server and the thread, so it runs before their destructors even when an
    // ASSERT returns early. A std::thread destroyed while still joinable would end the whole
    // program.
    struct StopAtTheEnd {
        httplib::SSLServer& server;
        std::thread& serving;
        ~StopAtTheEnd()
        {
            server.stop();
            serving.join();
        }
    } stop { server, serving };
    std::string const url = "https://127.0.0.1:" + std::to_string(port) + "/ok";

    std::vector<std::string> logged;
    engine::setLogSink([&](std::string const& line) { logged.push_back(line); });
    struct SinkBack {
        ~SinkBack() { engine::setLogSink(nullptr); }
    } back;

    get(url, "system certificates");
    // Each request is finished before the CA file changes, so every result belongs to exactly one
    // setting.
    ASSERT_TRUE(runUntilDone(1));
    HttpClient::shared().setCaFile((tempDir() / "absent.pem").string());
    get(url, "a CA file that is not there");
    ASSERT_TRUE(runUntilDone(2));
    HttpClient::shared().setCaFile(certificates->caFile);
    get(url, "the test CA");
    ASSERT_TRUE(runUntilDone(3));

    EXPECT_FALSE(m_done[0].succeeded);
    EXPECT_THAT(m_done[0].error, testing::StartsWith("certificate not trusted ("));
    EXPECT_FALSE(m_done[1].succeeded);
    EXPECT_THAT(m_done[1].error, testing::StartsWith("cannot read the CA file " + (tempDir() / "absent.pem").string()));
    EXPECT_TRUE(m_done[2].succeeded) << m_done[2].error;
    EXPECT_EQ(m_done[2].body, "secure");
    // Both failures are logged although the address is the same, since their reasons differ.
    ASSERT_EQ(logged.size(), 2u);
    // The log line ends with the same text the callback got as its error.
    EXPECT_EQ(logged[0], "HttpClient: GET " + url + " failed: " + m_done[0].error);
    EXPECT_EQ(logged[1], "HttpClient: GET " + url + " failed: " + m_done[1].error);
}
