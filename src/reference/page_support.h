#pragma once

// What the pages of the reference panes share.

class TBible;

// Reads a chapter into `bible`; false when it cannot be read.
bool TryOpenChapter(TBible& bible, int book, int chapter);
