#pragma once

// lectorix-install without a window:
//   --list                         the installed SWORD modules, one a line:
//                                  name TAB kind TAB language TAB "yes" or "no: reason"
//   --batch NAME... --to FOLDER    converts the modules named into FOLDER; with
//                                  --utf8, Bibles and commentaries in UTF-8
//   --batch --library --to FOLDER  builds the bundled module library in FOLDER
//   --remove NAME... --to FOLDER   removes modules installed there by lectorix-install
//   --installed --to FOLDER        the modules installed there by lectorix-install
//   --sword DIR                    (any number) the SWORD folders to read instead of
//                                  the usual ones
// Returns 0 done, 1 when anything failed (with a message for each on `err`),
// 2 wrong usage.

#include "install/module_installer.h"

#include <iosfwd>
#include <string>
#include <vector>

// Whether the arguments ask for work without a window.
bool IsInstallCommand(const std::vector<std::string>& args);

int RunInstallCli(const std::vector<std::string>& args, const TInstallOptions& options,
                  std::ostream& out, std::ostream& err);

// The line --list prints for a module.
std::string ListLine(const TSwordModule& module);
