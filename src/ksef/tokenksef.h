// The KSeF token of an own company is a secret: it lives in the user's keyring (the desktop's
// Secret Service, through QtKeychain), never in ust_przelew.ini, the database, a log or a command
// line. Where no keyring service answers, a token given in this run is kept in this process's
// memory only and is gone at exit (the window says so).
#pragma once

#include <QString>

#include <optional>

struct OdczytTokenuKsef {
    std::optional<QString> token; // nullopt: none kept for this company
    bool bezSchowka = false;      // no keyring service: the answer comes from this run's memory
    QString blad;                 // a keyring that refused, in Polish; empty otherwise
};

struct ZapisTokenuKsef {
    bool zapisany = false;   // kept, in the keyring or (bezSchowka) in memory
    bool bezSchowka = false; // kept in memory only, for this run
    QString blad;
};

// By the company's NIP (digits only count). Each call waits for the keyring, which is local.
OdczytTokenuKsef czytaj_token_ksef(const QString& nipFirmy);
ZapisTokenuKsef zapisz_token_ksef(const QString& nipFirmy, const QString& token);
// Removes the token from the keyring and from memory; true when none is left.
bool usun_token_ksef(const QString& nipFirmy, QString* blad = nullptr);
