// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the harnesses share: one private scratch folder per process (in memory
// when /dev/shm is there), the fuzzer's bytes as a file in it, and a check that
// stops the run with a message the fuzzer keeps beside the crashing input.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

QString ScratchDir();  // ends in "/"
// Writes the bytes to ScratchDir() + name (replacing the file) and returns its path.
QString WriteScratch(const QString& name, const uint8_t* data, size_t size);
QByteArray Bytes(const uint8_t* data, size_t size);
// Aborts with the text when the condition does not hold: an invariant broken.
void Expect(bool condition, const char* what);

}  // namespace fuzz
