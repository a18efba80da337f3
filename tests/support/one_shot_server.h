// One-shot HTTP servers on the loopback interface for the tests of
// downloads: one serves one request with the status line and body given,
// then closes; the other misbehaves as slow or hostile servers do.
#pragma once

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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

// Takes one connection on 127.0.0.1 and misbehaves on it, for at most 30
// seconds or until the client hangs up or the server is destroyed:
// kStall reads the request and never answers; kTrickle announces a body of
// a megabyte and sends one byte of it a second; kSteady announces a
// megabyte and sends 256 bytes of it every tenth of a second (2.5 KB a
// second, fast enough for any stall limit, some seven minutes in all);
// kOversize announces and sends bodyBytes bytes as fast as the client
// takes them. kNeverAccept
// never takes a connection: its queue is full of its own, so the kernel
// drops a client's connection request and the client's connect waits.
class MisbehavingServer {
public:
    enum Kind { kStall, kTrickle, kSteady, kOversize, kNeverAccept };

    explicit MisbehavingServer(Kind kind, long bodyBytes = 0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, kind == kNeverAccept ? 0 : 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (kind == kNeverAccept) {
            for (int& filler : fillers_) {
                filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                (void)::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return;
        }
        thread_ = std::thread([this, kind, bodyBytes] { Serve(kind, bodyBytes); });
    }
    ~MisbehavingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        for (int filler : fillers_)
            if (filler >= 0) ::close(filler);
        ::close(listener_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Whether the client has hung up (or the server is stopping), waiting
    // up to the milliseconds given.
    bool ClientGone(int connection, int milliseconds) {
        pollfd watch{connection, POLLIN, 0};
        if (stop_) return true;
        if (::poll(&watch, 1, milliseconds) <= 0) return stop_;
        char byte;
        return ::recv(connection, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    void Serve(Kind kind, long bodyBytes) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        char request[4096];
        (void)::recv(connection, request, sizeof request, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const long announced = kind == kOversize ? bodyBytes : 1L << 20;
        if (kind != kStall) {
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(announced) +
                                     "\r\nConnection: close\r\n\r\n";
            (void)::send(connection, head.data(), head.size(), MSG_NOSIGNAL);
        }
        const std::string block(kind == kOversize ? 65536 : kind == kSteady ? 256 : 1, 'x');
        long sent = 0;
        while (std::chrono::steady_clock::now() < deadline && sent < announced) {
            if (kind == kStall || kind == kTrickle || kind == kSteady) {
                if (ClientGone(connection, kind == kSteady ? 100 : 1000)) break;
                if (kind == kStall) continue;
            }
            const ssize_t n = ::send(connection, block.data(), block.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n;
        }
        ::close(connection);
    }

    int listener_ = -1;
    int port_ = 0;
    int fillers_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
