// A cpp-httplib server on 127.0.0.1, on its own thread while the object lives: real requests for
// the tests of anything that fetches, no mocks.
#pragma once

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

// Runs `server` (its routes set up by the caller) on a free port of 127.0.0.1.
class Listening {
public:
    explicit Listening(httplib::Server& server) : server_(server) {
        server.set_tcp_nodelay(true);
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([&server] { server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (port_ > 0 && !server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (port_ <= 0 || !server.is_running()) ADD_FAILURE() << "the test server did not start";
    }
    ~Listening() {
        server_.stop();
        thread_.join();
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server& server_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace testing_support
