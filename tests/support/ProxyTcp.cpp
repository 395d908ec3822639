/*
 * Relays loopback TCP connections to a destination port from one background thread. The
 * constructor listens on a kernel-chosen port and starts the loop, which polls the listener and
 * both ends of every pair, connects each accepted client to the destination and copies bytes
 * between the ends. The pair list is shared with derruba under the mutex; fora_ makes the loop
 * refuse clients and fim_ stops it.
 */
#include "ProxyTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace kt {

namespace {

// Returns -1, with the socket closed, when nothing accepts on the destination port.
int conectaDestino(int porta) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

} // namespace

ProxyTcp::ProxyTcp(int portaDestino) : destino_(portaDestino) {
    escuta_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is left zero, so bind takes a free port, read back through getsockname below.
    if (bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(escuta_, 16) != 0)
        throw std::runtime_error("proxy: sem porta");
    socklen_t n = sizeof a;
    getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { laco(); });
}

// Once fim_ is set the thread leaves within one 50 ms poll, and it is joined before any socket is
// closed.
ProxyTcp::~ProxyTcp() {
    fim_ = true;
    thread_.join();
    derruba();
    close(escuta_);
}

void ProxyTcp::derruba() {
    // Set before the pairs are cut, so a client accepted meanwhile is closed instead of connected.
    fora_ = true;
    std::lock_guard lock(mutex_);
    for (auto [a, b] : pares_) {
        shutdown(a, SHUT_RDWR);
        close(a);
        close(b);
    }
    pares_.clear();
}

void ProxyTcp::restabelece() { fora_ = false; }

void ProxyTcp::laco() {
    char buf[65536];
    while (!fim_) {
        std::vector<pollfd> fds{{escuta_, POLLIN, 0}};
        {
            std::lock_guard lock(mutex_);
            for (auto [a, b] : pares_) {
                fds.push_back({a, POLLIN, 0});
                fds.push_back({b, POLLIN, 0});
            }
        }
        if (poll(fds.data(), fds.size(), 50) <= 0) continue;
        std::lock_guard lock(mutex_);
        if (fds[0].revents & POLLIN) {
            const int cliente = accept(escuta_, nullptr, nullptr);
            const int servidor = fora_ ? -1 : conectaDestino(destino_);
            if (servidor < 0) {
                if (cliente >= 0) close(cliente);
            } else {
                pares_.emplace_back(cliente, servidor);
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const int de = fds[i].fd;
            // Looked up again because an earlier step of this pass may have erased the pair; its
            // other socket is then skipped.
            auto par = std::find_if(pares_.begin(), pares_.end(), [de](auto& p) { return p.first == de || p.second == de; });
            if (par == pares_.end()) continue;
            const int para = par->first == de ? par->second : par->first;
            const ssize_t lidos = read(de, buf, sizeof buf);
            // End of file, a read error or a short write closes both ends.
            if (lidos <= 0 || write(para, buf, size_t(lidos)) != lidos) {
                close(par->first);
                close(par->second);
                pares_.erase(par);
            }
        }
    }
}

} // namespace kt
