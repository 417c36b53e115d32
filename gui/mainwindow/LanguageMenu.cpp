// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/LanguageMenu.h"

#include "core/seam/Seam.h"
#include "resources/Language.h"
#include "resources/rs_main.h"

#include <QActionGroup>
#include <QMenu>

void addLanguageMenu(QMenu& menu, ISeam& seam, QWidget* owner) {
  using language::Language;
  menu.addSeparator();
  QMenu* languages = menu.addMenu(rsMainMenuLanguage);
  languages->setObjectName(QStringLiteral("idLanguage"));
  languages->menuAction()->setObjectName(QStringLiteral("idLanguage"));
  auto* group = new QActionGroup(languages);
  const std::optional<Language> kept = language::keptLanguage();
  const struct {
    const char* name;
    const QString& caption;
    std::optional<Language> language;
  } choices[] = {
      {"idLanguageSystem", rsMainMenuLanguageSystem, std::nullopt},
      {"idLanguageRussian", rsMainMenuLanguageRussian, Language::Russian},
      {"idLanguageEnglish", rsMainMenuLanguageEnglish, Language::English},
  };
  for (const auto& choice : choices) {
    QAction* a = languages->addAction(choice.caption);
    a->setObjectName(QString::fromLatin1(choice.name));
    a->setCheckable(true);
    a->setChecked(kept == choice.language);
    group->addAction(a);
    QObject::connect(a, &QAction::triggered, languages, [&seam, owner, chosen = choice.language] {
      if (language::keptLanguage() == chosen) return;
      if (!language::keepLanguage(chosen)) {
        seam.Message(owner, language::settingsPath() + rsMainLanguageNotKept);
        return;
      }
      // Told in the language chosen (as the system: the one the system names), and
      // only when the next start will speak another language than this run.
      const Language next = chosen ? *chosen : language::environmentLanguage().value_or(Language::Russian);
      if (next != language::installedLanguage())
        seam.Message(owner, next == Language::English ? rsMainLanguageNextStartEnglish : rsMainLanguageNextStartRussian);
    });
  }
}
