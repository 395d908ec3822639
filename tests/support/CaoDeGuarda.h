#pragma once

// Fails the whole program when the guarded block takes longer than it ever should (a deadlock):
// a hung test ends with a message instead of waiting for the CI's time limit.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class CaoDeGuarda {
public:
    explicit CaoDeGuarda(int segundos = 120) {
        vigia_ = std::thread([this, segundos] {
            std::unique_lock l(m_);
            if (!cv_.wait_for(l, std::chrono::seconds(segundos), [this] { return fim_; })) {
                std::fprintf(stderr, "travou: o teste esperou mais de %d s\n", segundos);
                std::abort();
            }
        });
    }
    ~CaoDeGuarda() {
        {
            std::lock_guard l(m_);
            fim_ = true;
        }
        cv_.notify_all();
        vigia_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fim_ = false;
    std::thread vigia_;
};
