/*
 * Keeps profile entries in a per-user QSettings store behind IProfileStore. Reading and writing
 * build their keys through the same helper, so a value is found again under the section and entry
 * it was written with. Writes are flushed at once instead of waiting for Qt's own moment.
 */
#include "shell/Profile.h"

#include <QSettings>

namespace {

class CSettingsProfile : public IProfileStore {
public:
    CSettingsProfile(const std::string& strMaker, const std::string& strTitle)
        : m_settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(strMaker),
                     QString::fromStdString(strTitle)) {}

    std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strDefault) override {
        const QVariant value = m_settings.value(Key(strSection, strEntry));
        // An invalid QVariant means that the key is missing; only then does the default apply.
        return value.isValid() ? value.toString().toStdString() : strDefault;
    }

    bool WriteProfileString(const std::string& strSection, const std::string& strEntry,
                            const std::string& strValue) override {
        if (strValue.empty())
            m_settings.remove(Key(strSection, strEntry));
        else
            m_settings.setValue(Key(strSection, strEntry), QString::fromStdString(strValue));
        // Without the flush, status() could not yet tell whether the store accepts the change.
        m_settings.sync();
        return m_settings.status() == QSettings::NoError;
    }

private:
    // A section becomes a QSettings group: "Recent File List" and "File1" give "Recent File
    // List/File1".
    static QString Key(const std::string& strSection, const std::string& strEntry) {
        return QString::fromStdString(strSection) + QLatin1Char('/') + QString::fromStdString(strEntry);
    }

    QSettings m_settings;
};

} // namespace

std::unique_ptr<IProfileStore> CreateUserProfile(const std::string& strMaker, const std::string& strTitle) {
    return std::make_unique<CSettingsProfile>(strMaker, strTitle);
}
