// norvadel-cli inx: rewrite an INX file in the store's canonical form, or show its tree.

#include "cli/CliCommon.h"

#include "store/InxDocument.h"
#include "store/InxText.h"
#include "store/TManager.h"
#include "util/Crypt.h"
#include "util/Exceptions.h"
#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {
// A missing file is an empty document to the store, but a mistake on the command line.
void RequireReadable(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    if (!info.exists())
        throw CliError(QStringLiteral("arquivo não encontrado: %1").arg(aFileName));
    if (info.isDir())
        throw CliError(QStringLiteral("não foi possível ler %1: é uma pasta").arg(aFileName));
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("não foi possível ler %1: %2").arg(aFileName, file.errorString()));
}

TCliCommand InxCommand()
{
    TCliCommand command;
    command.Usages = {QStringLiteral("inx resave ORIGEM DESTINO"), QStringLiteral("inx dump ARQUIVO [--key NOME]")};
    command.Description =
        QStringLiteral("resave carrega o arquivo INX ORIGEM e o grava em DESTINO na forma canônica.\n"
                       "dump mostra a árvore do arquivo INX ARQUIVO: seções, headers, chaves, mults e comentários.");
    command.Options = {QCommandLineOption(QStringLiteral("key"),
                                          QStringLiteral("com dump, decifra as linhas cifradas dos mults com a\n"
                                                         "primeira palavra de NOME"),
                                          QStringLiteral("NOME"))};
    command.Usage = QStringLiteral("uso: inx resave ORIGEM DESTINO | inx dump ARQUIVO [--key NOME]");
    command.MissingValue = QStringLiteral("%1 precisa de um nome");
    return command;
}

int Resave(const QStringList& aArgs)
{
    if (aArgs.size() != 2)
        throw CliError(QStringLiteral("uso: inx resave ORIGEM DESTINO"));
    const QString& in = aArgs[0];
    const QString& out = aArgs[1];
    RequireReadable(in);
    TManager store(in, true);
    store.setiSaveOnFree(false);
    if (store.Status().HasStatus(stFileLoadFail))
        throw CliError(QStringLiteral("não foi possível ler %1: %2").arg(in, store.ErrorString()));
    if (!store.DamageReason().isEmpty())
        PrintErr(QStringLiteral("%1 está danificado (%2); o que não pôde ser lido ficou de fora de %3")
                     .arg(in, store.DamageReason(), out));
    if (store.GetSections().isEmpty())
        throw CliError(QStringLiteral("%1 não tem seções; nada foi gravado").arg(in));
    store.setFileName(out);
    store.Save(out);
    if (!store.Status().HasStatus(stFileSaved))
        throw CliError(QStringLiteral("não foi possível gravar %1: %2").arg(out, store.ErrorString()));
    return kExitOk;
}

// Cipher text is pairs of hexadecimal digits: a start value and at least one character.
bool LooksEnciphered(const QString& aLine)
{
    if (aLine.size() < 4 || aLine.size() % 2 != 0)
        return false;
    for (const QChar ch : aLine) {
        const char16_t c = ch.unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

class TDumper
{
public:
    TDumper(bool aDecipher, const QString& aAddKey) : FDecipher(aDecipher), FAddKey(aAddKey) {}

    void Container(const TInxContainer& aContainer, const QString& aIndent)
    {
        if (aContainer.HasComment)
            Block(aIndent, QStringLiteral("Comentário"), aContainer.Comment, false);
        for (const TInxKey& key : aContainer.Keys) {
            if (InxTypeLetter(key.Type).isEmpty())
                Line(aIndent + QStringLiteral("Chave \"%1\" (sem tipo)").arg(key.Name));
            else
                Line(aIndent + QStringLiteral("Chave \"%1\" = %2").arg(key.Name, InxValueLine(key)));
        }
        for (const TInxBlock& mult : aContainer.Mults)
            Block(aIndent, QStringLiteral("Mult"), mult, FDecipher);
    }

    void Line(const QString& aText)
    {
        FOut += aText;
        FOut += u'\n';
    }

    const QString& Text() const { return FOut; }

private:
    void Block(const QString& aIndent, const QString& aKind, const TInxBlock& aBlock, bool aDecipher)
    {
        const qsizetype count = aBlock.Lines.size();
        Line(aIndent + QStringLiteral("%1 \"%2\" (%3 %4)")
                           .arg(aKind, aBlock.Name)
                           .arg(count)
                           .arg(count == 1 ? QStringLiteral("linha") : QStringLiteral("linhas")));
        const QString inner = aIndent + QStringLiteral("  ");
        for (const QString& text : aBlock.Lines) {
            if (!aDecipher) {
                Line(inner + (text.isEmpty() ? QStringLiteral("|") : QStringLiteral("| ") + text));
                continue;
            }
            QString plain;
            bool deciphered = LooksEnciphered(text);
            if (deciphered) {
                try {
                    plain = Crypt(QStringLiteral("D"), text, FAddKey);
                } catch (const EConvertError&) {
                    deciphered = false;
                }
            }
            Line(inner + (deciphered ? QStringLiteral("> ") + plain : QStringLiteral("! ") + text));
        }
    }

    bool FDecipher;
    QString FAddKey;
    QString FOut;
};

// aArgs: the file; aKeyName: the name given with --key, if any.
int Dump(const QStringList& aArgs, const std::optional<QString>& aKeyName)
{
    if (aArgs.size() != 1)
        throw CliError(QStringLiteral("uso: inx dump ARQUIVO [--key NOME]"));
    const QString& fileName = aArgs.first();
    const QString keyName = aKeyName.value_or(QString());
    const bool decipher = aKeyName.has_value();
    RequireReadable(fileName);

    TManager store(fileName, true);
    store.setiSaveOnFree(false); // showing a file never rewrites it
    if (store.Status().HasStatus(stFileLoadFail))
        throw CliError(QStringLiteral("não foi possível ler %1: %2").arg(fileName, store.ErrorString()));
    if (!store.DamageReason().isEmpty())
        PrintErr(QStringLiteral("%1 está danificado (%2); o que não pôde ser lido não aparece")
                     .arg(fileName, store.DamageReason()));

    TDumper dumper(decipher, FirstWord(keyName));
    if (decipher)
        dumper.Line(QStringLiteral("# linhas de mult: \"> \" decifrada, \"! \" não decifra (mostrada como está)"));
    for (const auto& section : store.Document()->Sections()) {
        if (section->Removed)
            continue;
        dumper.Line(QStringLiteral("Seção \"%1\"").arg(section->Name));
        dumper.Container(*section, QStringLiteral("  "));
        for (const auto& header : section->Headers) {
            if (header->Removed)
                continue;
            dumper.Line(QStringLiteral("  Header \"%1\"").arg(header->Name));
            dumper.Container(*header, QStringLiteral("    "));
        }
    }
    PrintOut(dumper.Text());
    return kExitOk;
}
} // namespace

int RunInx(const QStringList& aArgs)
{
    QCommandLineParser parser;
    if (!CommandParse(parser, InxCommand(), aArgs))
        return kExitOk;
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        throw CliError(QStringLiteral("inx: falta o subcomando (resave ou dump)"));
    const QString& command = args.first();
    const bool keyGiven = parser.isSet(QStringLiteral("key"));
    if (command == u"resave") {
        if (keyGiven)
            throw CliError(QStringLiteral("uso: inx resave ORIGEM DESTINO"));
        return Resave(args.mid(1));
    }
    if (command == u"dump")
        return Dump(args.mid(1), keyGiven ? std::optional(parser.value(QStringLiteral("key"))) : std::nullopt);
    throw CliError(QStringLiteral("inx: subcomando desconhecido: %1").arg(command));
}
