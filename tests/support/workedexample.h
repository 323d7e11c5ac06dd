#pragma once

#include <QByteArray>

namespace tentor {

// The worked example of the exam format: twelve lines with CR LF, an accented
// byte (0x81, u with diaeresis), a lower-case answer letter, leading spaces and
// a continued answer. Slot 1 reads reunie / reunnie / reuny with key A, slot 2
// a two-line question with blauw / "groen of" CR "grijs" and key B.
inline QByteArray workedExample() {
    return "Welk woord is goed gespeld?\r\n"
           "A. re\x81nie\r\n"
           "b. reunnie\r\n"
           "C. reuny\r\n"
           "*a\r\n"
           "\r\n"
           "   Welke kleur heeft\r\n"
           "de zee?\r\n"
           "A. blauw\r\n"
           "B. groen of\r\n"
           "   grijs\r\n"
           "*B\r\n";
}

} // namespace tentor
