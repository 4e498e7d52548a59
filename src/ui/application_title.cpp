/*
 * Keeps the title in one function-local static, created on first use, so it reads empty until
 * SetApplicationTitle runs.
 */
#include "ui/application_title.h"

namespace orvanta {

namespace {
QString& title() {
    static QString applicationTitle;
    return applicationTitle;
}
}  // namespace

QString ApplicationTitle() {
    return title();
}

void SetApplicationTitle(const QString& newTitle) {
    title() = newTitle;
}

}  // namespace orvanta
