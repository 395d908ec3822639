#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kt {

// A loopback TCP relay in front of a server, on a thread of its own (libpq blocks the test's
// thread): seen from the client, `derruba` is the server going away (open connections cut,
// new ones refused) and `restabelece` is it coming back, without touching the real server
// that other tests share.
class ProxyTcp {
public:
    explicit ProxyTcp(int portaDestino);
    ~ProxyTcp();
    int porta() const { return porta_; }
    void derruba();
    void restabelece();

private:
    void laco();
    int destino_;
    int porta_ = 0;
    int escuta_ = -1;
    std::atomic<bool> fim_{false};
    std::atomic<bool> fora_{false};
    std::mutex mutex_;
    std::vector<std::pair<int, int>> pares_;
    std::thread thread_;
};

} // namespace kt
