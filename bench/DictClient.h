// A DICT protocol client (RFC 2229) on one persistent TCP connection, for
// comparing with dictd at its best: TCP_NODELAY so that each request goes
// out at once, TCP_QUICKACK set again before every read so that no answer
// waits for a delayed acknowledgement. One DEFINE at a time, answered in
// full before the next.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yomitor::bench {

class DictClient {
  public:
    DictClient() = default;
    ~DictClient() {
        if (socket_ >= 0) {
            Send("QUIT\r\n");
            ::close(socket_);
        }
    }
    DictClient(const DictClient&) = delete;
    DictClient& operator=(const DictClient&) = delete;

    // Connects to 127.0.0.1:port and reads the banner; false on failure.
    bool Connect(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket_ < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return false;
        const int on = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const auto banner = ReadLine();
        return banner && banner->rfind("220", 0) == 0;
    }

    // The definitions of the word in the database (each one's text, lines
    // joined with LF, dot-stuffing undone); empty when there is none;
    // nullopt when the server answers with an error or the connection fails.
    std::optional<std::vector<std::string>> Define(const std::string& database,
                                                   const std::string& word) {
        if (!Send("DEFINE " + database + " \"" + word + "\"\r\n")) return std::nullopt;
        auto status = ReadLine();
        if (!status) return std::nullopt;
        std::vector<std::string> definitions;
        if (status->rfind("552", 0) == 0) return definitions;
        if (status->rfind("150", 0) != 0) return std::nullopt;
        while (true) {
            auto line = ReadLine();
            if (!line) return std::nullopt;
            if (line->rfind("250", 0) == 0) return definitions;
            if (line->rfind("151", 0) != 0) return std::nullopt;
            std::string text;
            while (true) {
                auto body = ReadLine();
                if (!body) return std::nullopt;
                if (*body == ".") break;
                text += (body->rfind("..", 0) == 0 ? body->substr(1) : *body) + "\n";
            }
            definitions.push_back(std::move(text));
        }
    }

  private:
    bool Send(const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::send(socket_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // One line without its CR LF.
    std::optional<std::string> ReadLine() {
        while (true) {
            const size_t end = buffer_.find("\r\n", start_);
            if (end != std::string::npos) {
                std::string line = buffer_.substr(start_, end - start_);
                start_ = end + 2;
                return line;
            }
            buffer_.erase(0, start_);
            start_ = 0;
            const int on = 1;  // the kernel leaves quick-ack mode by itself
            ::setsockopt(socket_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            char chunk[65536];
            const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    int socket_ = -1;
    std::string buffer_;
    size_t start_ = 0;
};

}  // namespace yomitor::bench
