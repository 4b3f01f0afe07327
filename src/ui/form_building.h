#pragma once

// Small helpers for building forms in code, shared by the form classes.

#include <QLatin1String>
#include <QVBoxLayout>
#include <QWidget>

template <typename T>
T* Named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

// Creates the object and names it after the member it is stored in.
#define MAKE(member, expression) (member = Named((expression), #member))

// The layout of a page: a column with the given margins and spacing.
inline QVBoxLayout* PageLayout(QWidget* page, int margin, int spacing) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}
