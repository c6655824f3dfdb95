// norvadel-cli crypt: encipher or decipher a text as the program stores it.

#include "cli/CliCommon.h"
#include "util/Crypt.h"
#include "util/Exceptions.h"

namespace {
TCliCommand CryptCommand()
{
    TCliCommand command;
    command.Usages = {QStringLiteral("crypt c|d CHAVE TEXTO")};
    command.Description =
        QStringLiteral("Cifra (c) ou decifra (d) TEXTO como o programa o guarda, com a parte de chave CHAVE.\n"
                       "O resultado sai numa linha. As opções vêm antes de c ou d; o que vem depois é texto.");
    command.Usage = QStringLiteral("uso: norvadel-cli crypt c|d CHAVE TEXTO");
    command.MissingValue = QStringLiteral("falta o valor de %1");
    command.OptionsEndAtArgument = true;
    return command;
}
} // namespace

int RunCrypt(const QStringList& aArgs)
{
    const TCliCommand command = CryptCommand();
    QCommandLineParser parser;
    if (!CommandParse(parser, command, aArgs))
        return kExitOk;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        throw CliError(command.Usage);
    const QString action = args[0].toLower();
    if (action != u"c" && action != u"d")
        throw CliError(QStringLiteral("ação inválida: %1 (use c para cifrar ou d para decifrar)").arg(args[0]));
    QString result;
    try {
        result = Crypt(action, args[2], args[1]);
    } catch (const EConvertError&) {
        throw CliError(QStringLiteral("o texto não é um texto cifrado válido: %1").arg(args[2]));
    }
    PrintOut(result + u'\n');
    return kExitOk;
}
