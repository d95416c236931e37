#pragma once

#include "basemodel/CBValue.h"

// A value shown with the result precision of the current distance unit
// rather than its own.
class CBWValue : public CBValue {
    Q_OBJECT
public:
    explicit CBWValue(QObject* parent = nullptr, const char* name = nullptr);
    ~CBWValue() override;

    using CBValue::operator=;

    // fixed: the result decimals (one more with business setting 12 on and a
    // millimetre display); otherwise the shortest "%g" text.
    QString GetString(bool fixed) const override;
};
