#pragma once

// The commands of the command-line tool on the reference panes' pages:
// xref, compare and comment.

#include <iosfwd>
#include <string>
#include <vector>

// xref FOLDER MODULE REFERENCE: the cross-references of a verse as the pane
// shows them, one line each, "passage<TAB>text".
int CrossReferencesCommand(const std::vector<std::string>& args, std::ostream& out);
// compare FOLDER REFERENCE [--modules a,b]: the verses in each translation,
// "ShortName passage<TAB>text".
int CompareCommand(const std::vector<std::string>& args, std::ostream& out);
// comment FOLDER COMMENTARY REFERENCE: the comment the commentary pane opens at.
int CommentCommand(const std::vector<std::string>& args, std::ostream& out);
