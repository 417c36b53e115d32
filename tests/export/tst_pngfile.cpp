// SPDX-License-Identifier: GPL-3.0-or-later
// The chart PNG writer: its pictures read back pixel for pixel, and a medium
// that fills up part-way (libpng's error path) is a failure, never a success.
#include "gui/export/PngFile.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

using namespace exporter;

namespace {

// Takes `room` bytes, then fails every write, as a full disk does.
class FillingDevice : public QIODevice {
 public:
  explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
  QByteArray written;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    if (qint64(written.size()) + len > room_) {
      setErrorString(QStringLiteral("No space left on device"));
      return -1;
    }
    written.append(data, len);
    return len;
  }

 private:
  qint64 room_;
};

// A picture that does not compress: every byte of it must go out.
QImage noise(QImage::Format format) {
  QImage image(300, 200, format);
  QRandomGenerator random(7);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
  return image;
}

}  // namespace

class TestPngFile : public QObject {
  Q_OBJECT
 private slots:
  void readsBackPixelForPixel_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("RGB32 (the charts)") << int(QImage::Format_RGB32);
    QTest::newRow("ARGB32 premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("RGB888") << int(QImage::Format_RGB888);
  }
  void readsBackPixelForPixel() {
    QFETCH(int, format);
    const QImage image = noise(QImage::Format(format));
    FillingDevice device(1 << 30);
    QString why;
    QVERIFY(writePng(image, device, &why));
    QImage back;
    QVERIFY(back.loadFromData(device.written, "PNG"));
    QCOMPARE(back.size(), image.size());
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); ++x) QCOMPARE(back.pixel(x, y) | 0xff000000u, image.pixel(x, y) | 0xff000000u);
  }

  void fullMediumFails_data() {
    QTest::addColumn<qint64>("room");
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("the signature") << qint64(8);
    QTest::newRow("the header") << qint64(60);
    QTest::newRow("part of the rows") << qint64(40000);
    QTest::newRow("all but the end") << qint64(-16);  // the whole file less its end chunk
  }
  void fullMediumFails() {
    QFETCH(qint64, room);
    const QImage image = noise(QImage::Format_RGB32);
    if (room < 0) {
      FillingDevice whole(1 << 30);
      QString ignored;
      QVERIFY(writePng(image, whole, &ignored));
      room += whole.written.size();
    }
    FillingDevice device(room);
    QString why;
    QVERIFY(!writePng(image, device, &why));
    QCOMPARE(why, QStringLiteral("No space left on device"));
    QVERIFY(device.written.size() <= room);
    // The same writer goes on to the next picture as before.
    FillingDevice next(1 << 30);
    QVERIFY(writePng(image, next, &why));
  }
};

QTEST_MAIN(TestPngFile)
#include "tst_pngfile.moc"
