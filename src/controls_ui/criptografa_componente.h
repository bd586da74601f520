#pragma once

#include "controls/criptografa.h"

#include <QObject>

namespace velta {

// The text cipher as a component a form places: its four texts as
// properties over TEvCriptografa, so that writing any of Text, CriptoBin
// and CriptoHex recomputes the other two and writing Key empties them.
class TEvCriptografaComponente : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key WRITE setKey)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString CriptoBin READ CriptoBin WRITE setCriptoBin)
    Q_PROPERTY(QString CriptoHex READ CriptoHex WRITE setCriptoHex)
public:
    using QObject::QObject;

    QString Key() const { return m_cripto.Key(); }
    void setKey(const QString& v) { m_cripto.setKey(v); }
    QString Text() const { return m_cripto.Text(); }
    void setText(const QString& v) { m_cripto.setText(v); }
    QString CriptoBin() const { return m_cripto.CriptoBin(); }
    void setCriptoBin(const QString& v) { m_cripto.setCriptoBin(v); }
    QString CriptoHex() const { return m_cripto.CriptoHex(); }
    void setCriptoHex(const QString& v) { m_cripto.setCriptoHex(v); }

    TEvCriptografa& Cifra() { return m_cripto; }

private:
    TEvCriptografa m_cripto;
};

} // namespace velta
