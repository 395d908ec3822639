#pragma once

// Reads a fuzzer's bytes as settings and pieces of text, and stops the run on a broken rule.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define EXIGE(condicao)                                                                                      \
    do {                                                                                                     \
        if (!(condicao)) {                                                                                   \
            std::fprintf(stderr, "regra quebrada: %s (%s:%d)\n", #condicao, __FILE__, __LINE__);             \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

class Entrada {
public:
    Entrada(const uint8_t* dados, size_t tamanho) : p_(dados), fim_(dados + tamanho) {}

    bool acabou() const { return p_ >= fim_; }
    uint8_t byte() { return p_ < fim_ ? *p_++ : 0; }
    int ate(int n) { return n > 0 ? byte() % n : 0; }
    bool bit() { return byte() & 1; }
    // The text up to the next 0xFF byte (or the end), as Latin-1 characters.
    QString pedaco() {
        const uint8_t* inicio = p_;
        while (p_ < fim_ && *p_ != 0xFF)
            ++p_;
        const QString t = QString::fromLatin1(reinterpret_cast<const char*>(inicio), int(p_ - inicio));
        if (p_ < fim_) ++p_;
        return t;
    }
    QByteArray bytes() {
        const QString t = pedaco();
        return t.toLatin1();
    }

private:
    const uint8_t* p_;
    const uint8_t* fim_;
};
