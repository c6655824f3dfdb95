// norvadel-cli: a tool for people who keep Norvadel's files, and for checking bets in batches.

#include "cli/CliCommon.h"
#include "util/Exceptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

namespace {
const char* const kUsage =
    "Uso: norvadel-cli COMANDO [ARGUMENTOS]\n"
    "\n"
    "Comandos:\n"
    "  inx resave ORIGEM DESTINO    carrega o arquivo INX ORIGEM e o grava em DESTINO na forma\n"
    "                               canônica\n"
    "  inx dump ARQUIVO [--key NOME]\n"
    "                               mostra a árvore do arquivo INX; com --key, decifra as linhas\n"
    "                               cifradas dos mults com a primeira palavra de NOME\n"
    "  crypt c|d CHAVE TEXTO        cifra (c) ou decifra (d) TEXTO com a parte de chave CHAVE\n"
    "  check --contests ARQUIVO [--last N] --bets ARQUIVO [--bets ARQUIVO ...] --out NOME.Result\n"
    "        [--levels 4,5,6]       confere os grupos de apostas (um por arquivo) contra os concursos\n"
    "                               (Concursos.inx ou arquivo de importação) e grava o .Result\n"
    "  import ARQUIVO --data-folder PASTA\n"
    "                               importa um arquivo de concursos para PASTA/Concursos.inx\n"
    "  prizes --contests ARQUIVO --bets ARQUIVO [--bets ARQUIVO ...] [--last N] [--summary]\n"
    "        [--prices ARQUIVO]     o que cada grupo ganhou e gastou, em CSV\n"
    "  -h, --help                   mostra esta ajuda; depois de um comando, a ajuda do comando\n"
    "  -v, --version                mostra a versão do programa\n"
    "\n"
    "Erros (arquivo ilegível, argumentos inválidos, texto que não decifra) saem com código 2.\n";
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norvadel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NORVADEL_VERSION));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        PrintErr(QString::fromUtf8(kUsage));
        return kExitError;
    }
    try {
        // The options before the command are the tool's own; the rest belongs to the command.
        QCommandLineParser parser;
        const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
        const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
        parser.addOptions({help, version});
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
        if (!parser.parse(arguments)) {
            const QStringList unknown = parser.unknownOptionNames();
            const QString option = unknown.isEmpty()             ? arguments.value(1)
                                   : unknown.first().size() == 1 ? QStringLiteral("-") + unknown.first()
                                                                 : QStringLiteral("--") + unknown.first();
            throw CliError(QStringLiteral("argumento desconhecido: %1 (veja norvadel-cli --help)").arg(option));
        }
        QStringList args = parser.positionalArguments();
        if (parser.isSet(help) || args.value(0) == u"help") {
            PrintOut(QString::fromUtf8(kUsage));
            return kExitOk;
        }
        if (parser.isSet(version)) {
            PrintOut(QStringLiteral("norvadel-cli %1\n").arg(QCoreApplication::applicationVersion()));
            return kExitOk;
        }
        if (args.isEmpty()) {
            PrintErr(QString::fromUtf8(kUsage));
            return kExitError;
        }
        const QString command = args.takeFirst();
        if (command == u"inx")
            return RunInx(args);
        if (command == u"crypt")
            return RunCrypt(args);
        if (command == u"check")
            return RunCheck(args);
        if (command == u"import")
            return RunImport(args);
        if (command == u"prizes")
            return RunPrizes(args);
        if (command == u"stats")
            return RunStats(args);
        throw CliError(QStringLiteral("comando desconhecido: %1 (veja norvadel-cli --help)").arg(command));
    } catch (const CliError& e) {
        PrintErr(QStringLiteral("norvadel-cli: %1\n").arg(e.Message()));
    } catch (const Exception& e) {
        PrintErr(QStringLiteral("norvadel-cli: %1\n").arg(e.Message()));
    } catch (const std::exception& e) {
        PrintErr(QStringLiteral("norvadel-cli: %1\n").arg(QString::fromUtf8(e.what())));
    }
    return kExitError;
}
