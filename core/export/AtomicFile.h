#pragma once
// Output files appear whole or not at all: each is written under a temporary
// name beside its target and then renamed over it, so a reader never sees half
// a file and a link at the target is replaced, never written through.

#include <QByteArray>
#include <QString>
#include <functional>

namespace exporter {

// Writes the temporary file whose path it is given (the file exists, empty);
// false with a reason when it fails.
using FileProducer = std::function<bool(const QString& temporaryPath, QString* reason)>;

bool writeAtomically(const QString& target, const FileProducer& produce, QString* reason);
bool writeAtomically(const QString& target, const QByteArray& bytes, QString* reason);

// Writes pieces of the file as they come; false when one could not be written.
using ChunkWriter = std::function<bool(const char* bytes, qsizetype size)>;
// Produces the file through the writer it is given; false when it fails.
using StreamProducer = std::function<bool(const ChunkWriter& write)>;
bool writeAtomically(const QString& target, const StreamProducer& produce, QString* reason);

}  // namespace exporter
