#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Sets the phone's time zone for one scope and puts the old one back.
class PhoneZone {
public:
    explicit PhoneZone(const char* tz) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~PhoneZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    PhoneZone(const PhoneZone&) = delete;
    PhoneZone& operator=(const PhoneZone&) = delete;

private:
    bool had_;
    QByteArray old_;
};
