// SPDX-License-Identifier: GPL-3.0-or-later
// The settings parser on any text: decoding (Windows-1251 or UTF-8) and the
// sectioned key=value reading, asked for every key the program reads.

#include "tests/fuzz/FuzzSupport.h"
#include "resources/rs_main.h"
#include "core/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString text = DecodeSettingsText(bytes);
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) fuzz::Expect(text == QString::fromLatin1(bytes), "plain ASCII is taken as it is");

  ProfileFile ini;
  ini.LoadText(text);
  const QString sections[] = {rsMainSectionSetup, rsMainSectionPrint, rsMainSectionStation};
  const QString keys[] = {rsMainKeyIndex,  rsMainKeyShift,  rsMainKeyInterval, rsMainKeyByYears, rsMainKeyMailTo,
                          rsMainKeyMailBody, rsMainKeyMapi, rsMainKeyEditor,   rsMainKeyFloppy,  rsMainKeyWmf,
                          rsMainKeyZipDll, rsMainKeyMargin, rsMainKeyFont,     rsMainKeySize};
  const QString absent = QStringLiteral("\x01");
  for (const QString& s : sections)
    for (const QString& k : keys) {
      const bool has = ini.HasKey(s, k);
      fuzz::Expect(has || ini.ReadString(s, k, absent) == absent, "a missing key gives the default");
      if (!has) fuzz::Expect(ini.ReadInteger(s, k, 77) == 77, "a missing integer gives the default");
      ini.ReadBool(s, k, true);
      // Section and key names compare case-insensitively.
      fuzz::Expect(ini.HasKey(s.toUpper(), k.toLower()) == has, "names compare case-insensitively");
    }
  return 0;
}
