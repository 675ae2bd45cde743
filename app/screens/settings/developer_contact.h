#pragma once

#include <QString>

namespace zelvanor {

// The developer card's texts and contact number, set by the deployment.
struct DeveloperContact
{
    QString name;
    QString title; // one line under the name
    QString about; // a short paragraph
    QString whatsapp;

    static DeveloperContact deployed();
};

} // namespace zelvanor
