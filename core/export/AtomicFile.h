// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output files appear whole or not at all: each is written under a temporary
// name beside its target, synced to the disk and then renamed over it, so a
// reader never sees half a file, a power cut leaves the old file or the whole
// new one, and a link at the target is replaced, never written through.

#include <QByteArray>
#include <QIODevice>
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

// Produces the file through a device over the temporary (for writers that take
// a device and do not look at the results of their writes: a write that failed
// fails the file, whatever the producer answers).
using DeviceProducer = std::function<bool(QIODevice& device, QString* reason)>;
bool writeAtomically(const QString& target, const DeviceProducer& produce, QString* reason);

// Whether a file name is one of the temporaries these functions make.
bool isTemporaryName(const QString& fileName);
// Removes the temporaries of this naming in folder whose last change is more
// than maxAgeSeconds ago (left by a run that was killed); returns how many.
int removeStaleTemporaries(const QString& folder, qint64 maxAgeSeconds = 24 * 3600);
// From now on SIGINT, SIGTERM and SIGHUP first remove the temporaries this
// process has open, then end it as the signal would have.
void removeTemporariesOnSignals();
// Makes the entries of folder durable (the renames into it); false when the
// folder could not be synced.
bool syncFolder(const QString& folder);

}  // namespace exporter
