#pragma once

// Tabs that show a picture only are named for a screen reader by their page:
// Qt names a tab by its text alone. A tab bar with the property "iconTabs"
// set to true is given an accessible interface whose tabs take the name of
// their page (the accessible name of the tab widget's page), else the tab's
// hint; the tab's hint is its description. Everything else about the tabs is
// as Qt shows it: their place, the chosen one, and pressing one.

class QTabBar;

// Marks `bar` as a bar of picture tabs and installs the interface for such
// bars (once for the program).
void NameTabsByPage(QTabBar* bar);
