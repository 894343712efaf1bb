/*
 * Photographs components as the X server displays them and judges the pictures against PNG files.
 * A capture shows the component, runs the message loop so that it gets mapped and painted, then
 * reads its screen area from the root window over a separate X connection. matchesReference()
 * counts the differing pixels and then passes, rewrites the reference or saves the evidence;
 * captureUntil() and showsAsReference() repeat captures until one is accepted. The root window
 * holds whatever lies on top, and no capture here takes a DisplayTurn itself, so the caller has to
 * hold one.
 */
#include "support/ScreenCapture.h"

#include "support/HangWatchdog.h"
#include "support/MessageLoop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace test
{
namespace
{
struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

struct ImageDestroyer
{
    // Frees the pixel data along with the structure.
    void operator() (XImage* i) const { XDestroyImage (i); }
};

// Counts the zero bits below the mask: 0xff0000 gives 16. An empty mask gives 0; without that
// check the loop would never end.
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Stretches a channel of any width to 0..255. With the 5-bit mask 0xf800 the shift is 11 and the
// maximum 31, so 31 becomes 255 and 16 becomes 131; 8-bit channels come out unchanged.
juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    const auto bits = (pixel & mask) >> shiftOf (mask);
    const auto max = mask >> shiftOf (mask);
    return max == 0 ? juce::uint8 (0) : (juce::uint8) ((bits * 255) / max);
}

// Reads the screen area from the root window: the server composes every
// top-level window there, so this is exactly what is displayed.
juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    if (display == nullptr || area.isEmpty())
        return {};

    XSync (display.get(), False);
    const auto root = DefaultRootWindow (display.get());
    // The area must lie wholly inside the root window: for a part beyond it the server answers
    // with a BadMatch error instead of an image. Declared after the display, the image is also
    // freed before the connection closes.
    std::unique_ptr<XImage, ImageDestroyer> image (XGetImage (display.get(), root, area.getX(), area.getY(),
                                                              (unsigned) area.getWidth(), (unsigned) area.getHeight(),
                                                              AllPlanes, ZPixmap));
    if (image == nullptr)
        return {};

    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // XGetPixel sorts out the image's depth and byte order; the masks then say where each
            // colour sits.
            const auto p = XGetPixel (image.get(), x, y);
            result.setPixelAt (x, y, juce::Colour (channel (p, image->red_mask), channel (p, image->green_mask), channel (p, image->blue_mask)));
        }
    return result;
}

// Needs two pictures of the same size, which matchesReference() checks first. The map starts black
// and gets a red pixel for each one counted in `differing`; alpha is not compared.
juce::Image differenceMap (const juce::Image& a, const juce::Image& b, int tolerance, int& differing)
{
    juce::Image map (juce::Image::RGB, a.getWidth(), a.getHeight(), true, juce::SoftwareImageType());
    differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto d = juce::jmax (std::abs (p.getRed() - q.getRed()),
                                       std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()));
            if (d > tolerance)
            {
                ++differing;
                map.setPixelAt (x, y, juce::Colours::red);
            }
        }
    return map;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // A FileOutputStream appends to an existing file, so an old picture has to go first or the new
    // one would land behind it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

bool updatingReferences()
{
    const auto* value = std::getenv ("TWH_UPDATE_REFERENCES");
    return value != nullptr && juce::String (value) == "1";
}
}   // namespace

DisplayTurn::DisplayTurn()
{
    // Named after the display, in the system temp folder: every test process has its own HOME.
    const auto path = "/tmp/twh-look-display" + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) + ".lock";
    // The lock belongs to this opening of the file, not to the process: a second DisplayTurn in
    // the same test would wait for the first for good. The kernel drops it when the process ends,
    // so a crashed test does not block the others. If the file cannot be opened, fd stays negative
    // and both ends skip the lock.
    fd = ::open (path.toRawUTF8(), O_CREAT | O_RDWR, 0666);
    if (fd >= 0)
    {
        // Behind several long screenshot tests of a loaded run this can take minutes.
        const WaitingForATurn waiting;
        ::flock (fd, LOCK_EX);
    }
}

DisplayTurn::~DisplayTurn()
{
    // The file itself stays: were it deleted, a waiting test could lock the old file while a
    // newcomer locks a new one, and both would have the display.
    if (fd >= 0)
    {
        ::flock (fd, LOCK_UN);
        ::close (fd);
    }
}

juce::Image captureUntil (juce::Component& component, juce::Point<int> position,
                          const std::function<bool (const juce::Image&)>& isRight)
{
    constexpr int attempts = 8;
    juce::Image shot;
    for (int i = 0; i < attempts; ++i)
    {
        shot = captureFromDisplay (component, position.x, position.y);
        // An invalid shot ends the loop at once, as trying again brings no display. When all eight
        // shots are rejected, the last one is returned, so the caller still has to check it.
        if (! shot.isValid() || isRight (shot))
            break;
        runMessageLoopFor (700);
    }
    return shot;
}
::testing::AssertionResult showsAsReference (juce::Component& component, const juce::String& referencePath)
{
    const auto shot = captureUntil (component, { 40, 40 }, [&] (const juce::Image& image) {
        return (bool) matchesReference (image, referencePath);
    });
    // Off the desktop before the final comparison, which is made again because the loop keeps only
    // a yes or no and the caller needs the message.
    component.removeFromDesktop();
    return matchesReference (shot, referencePath);
}

juce::File testSourceFolder()
{
    return juce::File (TWH_TEST_SOURCE_DIR);
}

juce::Image captureFromDisplay (juce::Component& component, int x, int y)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return {};

    component.setTopLeftPosition (x, y);
    component.setOpaque (true);
    // On X11 a temporary window bypasses the window manager, so nothing moves or decorates it.
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    component.toFront (false);

    // Mapping and the first paint are asynchronous; give both time to finish.
    runMessageLoopUntil ([&] { return component.isShowing(); }, 3000);
    runMessageLoopFor (400);
    component.repaint();
    runMessageLoopFor (200);

    // The component stays on the desktop afterwards; taking it off is up to the caller.
    return grabScreenArea (component.getScreenBounds());
}

juce::Image grabFromDisplay (const juce::Component& component)
{
    // The message loop does not run here, so a repaint still waiting in it is not in the picture.
    if (! component.isShowing())
        return {};
    return grabScreenArea (component.getScreenBounds());
}

juce::Image captureShowing (juce::Component& window)
{
    // The window must be put up by its owner; this only waits for it and leaves its position
    // alone.
    if (! runMessageLoopUntil ([&] { return window.isShowing(); }, 3000))
        return {};
    window.repaint();
    runMessageLoopFor (300);
    return grabScreenArea (window.getScreenBounds());
}

::testing::AssertionResult matchesReference (const juce::Image& shot, const juce::String& referencePath,
                                             int channelTolerance, double maxDifferingShare)
{
    if (! shot.isValid())
        return ::testing::AssertionFailure() << "no screenshot was taken";

    // getChildFile() takes an absolute path as it is, so a reference may also lie outside the
    // source folder.
    const auto referenceFile = testSourceFolder().getChildFile (referencePath);
    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
    const auto name = referenceFile.getFileNameWithoutExtension();
    const auto outFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("twh-screens");

    if (! reference.isValid() || reference.getBounds() != shot.getBounds())
    {
        if (updatingReferences() && writePng (shot, referenceFile))
            return ::testing::AssertionSuccess() << "reference written: " << referenceFile.getFullPathName();
        writePng (shot, outFolder.getChildFile (name + "-actual.png"));
        return ::testing::AssertionFailure()
               << (reference.isValid() ? "size differs from " : "no reference at ")
               << referenceFile.getFullPathName() << "; shot saved in " << outFolder.getFullPathName()
               << " (TWH_UPDATE_REFERENCES=1 writes it as the reference)";
    }

    int differing = 0;
    // Both become RGB, so that an alpha channel in the stored PNG plays no part.
    const auto map = differenceMap (shot.convertedToFormat (juce::Image::RGB),
                                    reference.convertedToFormat (juce::Image::RGB), channelTolerance, differing);
    // With the default share of 0.002, a 60 x 30 shot (1800 pixels) may have 3 differing pixels; 4
    // are too many.
    const auto share = (double) differing / (double) (shot.getWidth() * shot.getHeight());
    if (share <= maxDifferingShare)
        return ::testing::AssertionSuccess();

    // Reached only by a mismatch, so an update run leaves matching references untouched. If
    // writing fails, the mismatch is reported as usual.
    if (updatingReferences() && writePng (shot, referenceFile))
        return ::testing::AssertionSuccess() << "reference rewritten: " << referenceFile.getFullPathName();

    writePng (shot, outFolder.getChildFile (name + "-actual.png"));
    writePng (map, outFolder.getChildFile (name + "-difference.png"));
    return ::testing::AssertionFailure() << differing << " pixels (" << share * 100.0 << " %) differ from "
                                         << referenceFile.getFullPathName() << "; shot and difference map in "
                                         << outFolder.getFullPathName();
}
}   // namespace test
