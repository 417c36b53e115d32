// SPDX-License-Identifier: GPL-3.0-or-later
// Program start. The command line without charts (csv, json, nc, --help,
// --version) runs here on Qt Core alone, and a command line meant for the
// window is checked here before the window's toolkit sees it, so a script's export, and each of its
// parallel jobs, starts without loading the widget libraries. The window, and
// the chart formats, live in the window module, loaded only for them.
#include "app/ExportEntry.h"
#include "core/export/Messages.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

// The folder of this executable, from the kernel (argv[0] may be a bare name);
// empty when the kernel does not say. Never the current folder: a module found
// there would be anybody's code.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (!slash || slash == path) return {};
  *slash = '\0';
  return path;
}

int RunWindowModule(int argc, char** argv) {
  // Beside the program in the build tree; in its private library folder once installed.
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "quorx-archive: the program's own folder is unknown (/proc/self/exe); the window module is not loaded\n");
    return 1;
  }
  std::string tried;
  for (const std::string& path : {folder + "/" QUORX_UI_MODULE, folder + "/" QUORX_UI_MODULE_INSTALLED "/" QUORX_UI_MODULE}) {
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
      tried += std::string("\n  ") + dlerror();
      continue;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "quorx_ui_main"));
    if (!entry) {
      tried += "\n  " + path + ": no quorx_ui_main";
      continue;
    }
    return entry(argc, argv);
  }
  std::fprintf(stderr, "quorx-archive: the window module could not be loaded:%s\n", tried.c_str());
  return 1;
}

// --lang ru|en, wherever it stands before "--": taken out of the command line and
// handed to this process and the programs it starts (the export's jobs) as
// QUORX_LANG, which overrides the user's language. False, with the value, when it
// names no language of the program.
bool TakeLanguageOption(int& argc, char** argv, std::string& bad) {
  int kept = 1;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (!optionsEnd && std::strcmp(word, "--") == 0) optionsEnd = true;
    const char* value = nullptr;
    if (!optionsEnd && std::strcmp(word, "--lang") == 0) {
      value = i + 1 < argc ? argv[++i] : "";
    } else if (!optionsEnd && std::strncmp(word, "--lang=", 7) == 0) {
      value = word + 7;
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    if (std::strcmp(value, "ru") != 0 && std::strcmp(value, "en") != 0) {
      bad = value;
      return false;
    }
    setenv("QUORX_LANG", value, 1);
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::string bad; !TakeLanguageOption(argc, argv, bad)) {
    std::fprintf(stderr, "quorx-archive: %s\n",
                 exporter::commandText("bad language for --lang: %1 (the languages are ru and en)")
                     .arg(QString::fromLocal8Bit(bad.c_str()))
                     .toLocal8Bit()
                     .constData());
    return 2;
  }
  if (IsCommandLineRun(argc, argv)) {
    // Each thread's first allocation would reserve a heap of its own (64 MiB of
    // address space): under an address-space limit (ulimit -v) the drawing
    // threads used it up, and a thread of the toolkit that then could not
    // allocate ended the program. Two heaps serve the few threads a command has.
    mallopt(M_ARENA_MAX, 2);
    if (!CommandLineNeedsCharts(argc, argv)) return runExport(argc, argv, nullptr);
    return RunWindowModule(argc, argv);
  }
  // The window's command line is checked before the toolkit starts: without a
  // display the toolkit would end the program with an abort.
  if (const int status = CheckWindowCommandLine(argc, argv); status >= 0) return status;
  return RunWindowModule(argc, argv);
}
