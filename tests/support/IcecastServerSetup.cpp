/*
 * Sets up the files a private icecast needs and feeds it a test tone from ffmpeg. The certificate
 * has to be made before the configuration is written, because writeConfig opens the PEM files'
 * permissions and, with TLS on, names icecast.pem for the server to load. Both work in the
 * server's own folder, which also receives the logs. An FfmpegSource then connects to a mount as a
 * separate process, and the two sides share only a progress file: ffmpeg appends to it, and
 * sentSeconds reads back how much audio has gone out.
 */
#include "support/IcecastServer.h"

#include <sys/stat.h>
#include <unistd.h>

namespace test
{
namespace
{

// Binds to loopback only, so the server cannot be reached from another machine. A plain socket
// carries no ssl element at all.
juce::String listenSocket (int port, bool tls)
{
    return "  <listen-socket><port>" + juce::String (port) + "</port><bind-address>127.0.0.1</bind-address>"
           + (tls ? "<ssl>1</ssl>" : "") + "</listen-socket>\n";
}
}   // namespace

bool IcecastServer::makeCertificate()
{
    // The certificate names both ways the tests reach the server; icecast wants
    // the certificate and its key in one PEM file.
    const auto key = folder.getChildFile ("key.pem");
    // One req -x509 call makes the key and a self-signed certificate; -nodes leaves the key
    // unencrypted, so nothing asks for a passphrase. The 0 asks for no output streams, so there is
    // no pipe that could fill up during the wait.
    juce::ChildProcess openssl;
    // An elliptic-curve key: made in a moment, where an RSA key takes a burst of CPU.
    const bool made = openssl.start (juce::StringArray { "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                                         "ec_paramgen_curve:prime256v1", "-nodes",
                                                         "-keyout", key.getFullPathName(), "-out",
                                                         certificate().getFullPathName(), "-days", "2", "-subj",
                                                         "/CN=localhost", "-addext",
                                                         "subjectAltName=DNS:localhost,IP:127.0.0.1" },
                                     0)
                      && openssl.waitForProcessToFinish (-1) && openssl.getExitCode() == 0;   // a hang is the watchdog's
    if (! made)
        return false;
    // Both files are PEM text, so joining them gives a valid PEM file with the certificate first
    // and its key after it.
    return folder.getChildFile ("icecast.pem")
        .replaceWithText (certificate().loadFileAsString() + key.loadFileAsString());
}

// Returns false when the log folder or the configuration file cannot be made ready.
bool IcecastServer::writeConfig (bool withTls)
{
    const auto logs = folder.getChildFile ("log");
    if (! logs.createDirectory())
        return false;
    ::chmod (logs.getFullPathName().toRawUTF8(), 0777);   // written by the user icecast drops to
    // After a change of user icecast must still be able to read these. The results are ignored
    // because a setup without TLS may have none of the files.
    for (const auto* name : { "icecast.pem", "cert.pem", "key.pem" })
        ::chmod (folder.getChildFile (name).getFullPathName().toRawUTF8(), 0644);

    // icecast refuses to run as root unless told whom to become.
    const juce::String owner = ::geteuid() == 0
                                   ? "<changeowner><user>nobody</user><group>nogroup</group></changeowner>"
                                   : "";
    // The TLS socket and the certificate path appear together or not at all. The burst of 65535
    // bytes is about 4 s of a 128 kbit/s stream (16000 bytes a second) and has to fit in the
    // queue, which holds about 33 s. Only /utf8.mp3 declares a charset; /latin.mp3 leaves icecast
    // to its default for MP3 metadata. With chroot off, the absolute paths hold as written.
    const auto config = juce::String()
                        + "<icecast>\n"
                        + "  <location>" + folder.getFileName() + "</location><admin>test@localhost</admin><hostname>127.0.0.1</hostname>\n"
                        + "  <limits><clients>20</clients><sources>4</sources><queue-size>524288</queue-size>"
                          "<client-timeout>30</client-timeout><header-timeout>15</header-timeout>"
                          "<source-timeout>10</source-timeout><burst-on-connect>1</burst-on-connect>"
                          "<burst-size>65535</burst-size></limits>\n"
                        + "  <authentication><source-password>" + sourcePassword + "</source-password>"
                                                                                   "<relay-password>"
                        + sourcePassword + "</relay-password><admin-user>admin</admin-user>"
                                           "<admin-password>"
                        + adminPassword + "</admin-password></authentication>\n"
                        + listenSocket (httpPort, false) + (withTls ? listenSocket (tlsPort, true) : juce::String())
                        + "  <mount type=\"normal\"><mount-name>/utf8.mp3</mount-name><charset>UTF-8</charset></mount>\n"
                        + "  <mount type=\"normal\"><mount-name>/latin.mp3</mount-name></mount>\n"
                        + "  <fileserve>1</fileserve>\n"
                        + "  <paths><basedir>/usr/share/icecast2</basedir><logdir>" + logs.getFullPathName() + "</logdir>"
                                                                                                               "<webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot>"
                        + (withTls ? "<ssl-certificate>" + folder.getChildFile ("icecast.pem").getFullPathName() + "</ssl-certificate>"
                                   : juce::String())
                        + "</paths>\n"
                        + "  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>3</loglevel></logging>\n"
                        + "  <security><chroot>0</chroot>" + owner + "</security>\n"
                        + "</icecast>\n";
    const auto file = folder.getChildFile ("icecast.xml");
    // Here the mode counts towards the result: the file must be readable whatever the umask was.
    return file.replaceWithText (config) && ::chmod (file.getFullPathName().toRawUTF8(), 0644) == 0;
}

// Launches ffmpeg and returns without waiting for it to connect; sentSeconds tells when audio is
// flowing.
FfmpegSource::FfmpegSource (const IcecastServer& server, const std::string& mount, int channels)
{
    // The sine goes unchanged to every channel (no down- or up-mix changes its level).
    const auto layout = channels == 1 ? juce::String ("anull") : "pan=stereo|c0=c0|c1=c0";
    // The -re option paces the generated sine at real time, as a live source would be, and nice
    // lets the tests go first when cores are short. A progress report comes every 0.1 s, so
    // sentSeconds can trail by about that much.
    process.start (juce::StringArray { "nice", "-n", "10", "ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                                       "sine=frequency=1000:sample_rate=44100", "-af", layout, "-c:a", "libmp3lame",
                                       "-b:a", "128k", "-content_type", "audio/mpeg", "-ice_name", "Loopback FM",
                                       "-stats_period", "0.1", "-progress", "file:" + progress.getFullPathName(),
                                       "-f", "mp3", server.sourceUrl (mount) },
                   0);
}

double FfmpegSource::sentSeconds() const
{
    // ffmpeg appends a report at a time; a line still being written is left out.
    const auto text = progress.loadFileAsString();
    // With no newline yet, lastIndexOfChar gives -1 and the substring is empty, which leads to 0.0
    // below.
    const auto complete = text.substring (0, text.lastIndexOfChar ('\n') + 1);
    const juce::String key ("out_time_us=");
    // Reports accumulate in the file, so the last match is the newest.
    const auto at = complete.lastIndexOf (key);
    if (at < 0)
        return 0.0;
    // The value is in microseconds: 2500000 reads as 2.5.
    return complete.substring (at + key.length()).upToFirstOccurrenceOf ("\n", false, false).getLargeIntValue() * 1.0e-6;
}

FfmpegSource::~FfmpegSource()
{
    // A juce::ChildProcess does not end its child when destroyed. The wait lets ffmpeg go before
    // its progress file is deleted.
    if (process.isRunning())
    {
        process.kill();
        process.waitForProcessToFinish (2000);
    }
    progress.deleteFile();
}
}   // namespace test
