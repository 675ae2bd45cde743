/*
 * Builds the developer card's contact from the deployment constants, converting each from UTF-8
 * into a QString in the struct's field order.
 */
#include "app/screens/settings/developer_contact.h"

#include "zelvanor/deployment_config.h"

namespace zelvanor {

DeveloperContact DeveloperContact::deployed()
{
    return {QString::fromUtf8(deployment::kDeveloperName),
            QString::fromUtf8(deployment::kDeveloperTitle),
            QString::fromUtf8(deployment::kDeveloperAbout),
            QString::fromUtf8(deployment::kDeveloperWhatsapp)};
}

} // namespace zelvanor
