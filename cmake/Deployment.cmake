# Deployment values, compiled in. Empty project id: the embedded engines on the local file.
set(ZELVANOR_API_KEY "" CACHE STRING "Backend web API key")
set(ZELVANOR_APP_ID "" CACHE STRING "Backend app identifier")
set(ZELVANOR_MESSAGING_SENDER_ID "" CACHE STRING "Backend messaging sender identifier")
set(ZELVANOR_PROJECT_ID "" CACHE STRING "Backend project identifier; empty selects the embedded engines")
set(ZELVANOR_AUTH_DOMAIN "" CACHE STRING "Backend authentication domain")
set(ZELVANOR_STORAGE_BUCKET "" CACHE STRING "Backend storage bucket")
set(ZELVANOR_MEASUREMENT_ID "" CACHE STRING "Backend analytics measurement identifier")
set(ZELVANOR_SIGNIN_DOMAIN "accounts.zelvanor.invalid" CACHE STRING
    "Pseudo-domain of the synthetic sign-in addresses (reserved, never a real mail domain)")
set(ZELVANOR_WHATSAPP_WEB_BASE "https://wa.me/" CACHE STRING
    "Web click-to-chat base address of the messaging service (https)")
set(ZELVANOR_SUPPORT_WHATSAPP "9647700000000" CACHE STRING "Support contact's WhatsApp number")
set(ZELVANOR_DEVELOPER_NAME "فريق زلفانور" CACHE STRING "Developer card: the developer's name")
set(ZELVANOR_DEVELOPER_TITLE "تطوير وصيانة برنامج زلفانور" CACHE STRING
    "Developer card: the one-line title under the name")
set(ZELVANOR_DEVELOPER_ABOUT
    "نبني زلفانور ونتابع تحديثاته حتى يبقى محلك شغّال بدون وجع راس. عندك فكرة أو ملاحظة؟ راسلنا."
    CACHE STRING "Developer card: the short paragraph about the developer")
set(ZELVANOR_DEVELOPER_WHATSAPP "9647700000000" CACHE STRING
    "Developer card: the contact's WhatsApp number (digits with the country code)")
set(ZELVANOR_VERSION_TEXT "1.0.3+4" CACHE STRING "Product version text of the host")
# The address the console's publish dialog proposes while the version record holds none. Empty:
# the installer archive on the backend project's web hosting site; without a project (the
# embedded engines) a reserved host that can never resolve, so nothing is downloaded from a
# stranger's site before the administrator types the real address.
set(ZELVANOR_DEFAULT_DOWNLOAD_URL "" CACHE STRING
    "Default download address of the newest installer; empty: the project's hosting site")
if(NOT ZELVANOR_DEFAULT_DOWNLOAD_URL)
    if(ZELVANOR_PROJECT_ID)
        set(_zelvanor_hosting_site "https://${ZELVANOR_PROJECT_ID}.web.app")
    else()
        set(_zelvanor_hosting_site "https://downloads.zelvanor.invalid")
    endif()
    set(ZELVANOR_DEFAULT_DOWNLOAD_URL "${_zelvanor_hosting_site}/downloads/Zelvanor-Setup-1.0.0.zip")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/deployment_config.h.in
               ${CMAKE_BINARY_DIR}/generated/zelvanor/deployment_config.h @ONLY)
add_library(zelvanor_deployment INTERFACE)
target_include_directories(zelvanor_deployment INTERFACE ${CMAKE_BINARY_DIR}/generated)

# The publisher texts of the Windows program's version resource (plain text, no quotes).
set(ZELVANOR_COMPANY_NAME "Zelvanor" CACHE STRING "Company name in the host's version resource")
set(ZELVANOR_LEGAL_COPYRIGHT "Copyright (C) Zelvanor" CACHE STRING
    "Legal notice in the host's version resource")
