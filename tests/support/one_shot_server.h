// A one-shot HTTP server on the loopback interface for the tests of
// downloads: it serves one request with the status line and body given,
// then closes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

// Serves one request on 127.0.0.1 with the status line and body given,
// then closes. The port is chosen by the system.
class OneShotServer {
public:
    OneShotServer(std::string status, std::string body) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, status, body] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            char request[4096];
            (void)::recv(connection, request, sizeof request, 0);
            std::string reply = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
            (void)::send(connection, reply.data(), reply.size(), 0);
            ::close(connection);
        });
    }
    ~OneShotServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};
