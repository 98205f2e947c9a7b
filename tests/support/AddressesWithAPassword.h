#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quillio::test {

// A server address written with a password, and the pieces of that password (as written, decoded or
// cut where a parser would cut it) that no message may show.
struct AddressWithAPassword
{
    const char* name;
    QString address;
    QStringList secrets;
};

// Addresses a person could type or paste, most of them malformed in a way that makes a parser echo
// what it could not read. `socketHost`: the throw-away server's socket directory as an address's
// host (percent-encoded), so that some of them reach a real server and fail there. Joined with +, as
// QString::arg() would take the %00 of a row for a place marker.
inline QList<AddressWithAPassword> addressesWithAPassword(const QString& socketHost)
{
    const QString socketDirectory = QUrl::fromPercentEncoding(socketHost.toUtf8());
    return {
        {"bad host",
         QStringLiteral("postgresql://quillio:Pw1segreta@host..invalid/quillio/"),
         {"Pw1segreta"}},
        {"bad escape",
         QStringLiteral("postgresql://quillio:Pw2seg%zzreta@") + socketHost + QStringLiteral("/quillio/"),
         {"Pw2seg", "zzreta"}},
        {"escaped NUL",
         QStringLiteral("postgresql://quillio:Pw3seg%00reta@") + socketHost + QStringLiteral("/quillio/"),
         {"Pw3seg", "00reta"}},
        {"slash in the password",
         QStringLiteral("postgresql://quillio:Pw4se/greta@") + socketHost + QStringLiteral("/quillio/"),
         {"Pw4se", "greta"}},
        {"at sign in the password",
         QStringLiteral("postgresql://quillio:Pw5seg@reta@") + socketHost + QStringLiteral("/quillio/"),
         {"Pw5seg", "reta"}},
        {"question mark in the password",
         QStringLiteral("postgresql://quillio:Pw6se?greta@") + socketHost + QStringLiteral("/quillio/"),
         {"Pw6se", "greta"}},
        {"password equal to the host",
         QStringLiteral("postgresql://quillio:") + socketHost + QStringLiteral("@") + socketHost +
             QStringLiteral("/quillio_assente/"),
         {socketHost, socketDirectory}},
        {"IPv6 host", QStringLiteral("postgresql://quillio:Pw7segreta@[::1]:1/quillio/"), {"Pw7segreta"}},
        {"port not a number",
         QStringLiteral("postgresql://quillio:Pw8segreta@localhost:porta/quillio/"),
         {"Pw8segreta"}},
        {"password as an option",
         QStringLiteral("postgresql://postgres@") + socketHost +
             QStringLiteral("/quillio_assente/?password=Pw9segreta"),
         {"Pw9segreta"}},
        {"password option with a bad escape",
         QStringLiteral("postgresql://postgres@") + socketHost +
             QStringLiteral("/quillio/?password=Pw10seg%zzreta"),
         {"Pw10seg", "zzreta"}},
    };
}

} // namespace quillio::test
