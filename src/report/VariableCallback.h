#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace report {

// Answers a report variable by name; an invalid QVariant means "not answered" and the
// reference prints empty.
using VariableCallback = std::function<QVariant(const QString& name)>;

}  // namespace report
