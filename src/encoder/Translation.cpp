/*
 * Turns a conversion request into FFmpeg's argument list, with notes for the user about values
 * that were dropped or changed. One Translator serves one request: its steps append to a shared
 * result, so the order of the calls is the order on the command line. Each value given as text is
 * read first; an unusable one is noted and its option left out, while one the codec or container
 * cannot take is replaced by a near one and noted. Codecs not named in the request come from the
 * defaults of the output's container.
 */
#include "Translation.h"

#include "CodecTable.h"
#include "PictureFit.h"
#include "ValueParsing.h"

#include <algorithm>
#include <cmath>

namespace Encode {

namespace {

// Paths always reach FFmpeg through the file protocol, so none is read as an option,
// another protocol or a device.
std::string filePath(const std::string& path) {
    return "file:" + path;
}

// For notes only: arguments are passed as separate words and need no quotes.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Good for one run() only, which moves the result out. It keeps a reference to the request, which
// must outlive it.
class Translator {
  public:
    explicit Translator(const ConversionRequest& request)
        : m_request(request), m_container(containerOf(request.output)),
          m_defaults(containerDefaults(m_container)) {}

    // FFmpeg applies options to the next file named, so the start goes before -i and the remaining
    // options stand between the input and the output path, which must come last.
    Translation run() {
        // Keeps FFmpeg from reading keys from standard input while it runs.
        add({"-nostdin"});
        addStart();
        add({"-i", filePath(m_request.input)});
        if (m_request.wantsVideo()) {
            addVideo();
            addVideoFrames();
        } else
            add({"-vn"});
        // Without -an the audio options are worked out even when the request names none, so the
        // container's default codec still applies.
        if (m_request.audioDisabled)
            add({"-an"});
        else
            addAudio();
        // Subtitle and data streams are left out: most targets cannot hold the source's kind.
        add({"-sn", "-dn", "-y", filePath(m_request.output)});
        // A member is not moved by a plain return, so without std::move both lists would be
        // copied.
        return std::move(m_result);
    }

  private:
    void add(std::initializer_list<std::string> words) {
        m_result.arguments.insert(m_result.arguments.end(), words.begin(), words.end());
    }
    void note(const std::string& text) { m_result.notes.push_back(text); }
    // Only reports the value: the caller must also leave its option out.
    void ignored(const char* what, const std::string& value) {
        note("ignoring the " + std::string(what) + " " + quoted(value) + ": not a usable value");
    }

    // Only a codec named in the request goes through currentCodecName; the container's default is
    // used as it stands. The result can be empty, and callers then write no codec option, which
    // leaves the choice to FFmpeg.
    std::string chosenCodec(const std::optional<std::string>& given, std::string_view fallback) {
        return given ? currentCodecName(*given) : std::string(fallback);
    }

    // The codec is settled first, since the limits that steer size, pixel format, quality and rate
    // are looked up by its name. The flag largest then decides whether the given size and rate are
    // exact targets or upper bounds.
    void addVideo() {
        const std::string codec = chosenCodec(m_request.videoCodec, m_defaults.video);
        if (!codec.empty())
            add({"-c:v", codec});
        const VideoCodecLimits limits = videoLimits(codec);
        const bool largest = givenFrameIsLargest(limits, m_container);
        std::optional<std::string> aspect;
        if (m_request.aspect) {
            if (isAspectRatio(*m_request.aspect))
                aspect = m_request.aspect;
            else
                ignored("aspect ratio", *m_request.aspect);
        }
        if (largest)
            addPictureLimit(limits);
        else
            addPictureSize(codec, limits, aspect);
        if (limits.needs420)
            add({"-pix_fmt", "yuv420p"});
        // A picture that keeps its own shape has its own aspect: another would stretch it.
        if (aspect && !largest)
            add({"-aspect", *aspect});
        if (m_request.sameQuality) {
            for (std::string_view word : limits.sameQuality)
                add({std::string(word)});
        } else if (m_request.videoBitrate) {
            // Written out in plain bits, so "1.5M" reaches FFmpeg as 1500000.
            if (const std::optional<long long> bits = readBitRate(*m_request.videoBitrate))
                add({"-b:v", std::to_string(*bits)});
            else
                ignored("video bit rate", *m_request.videoBitrate);
        }
        addFrameRate(codec, limits, largest);
    }

    // Before the input: FFmpeg decodes from the key frame before and drops what lies before.
    void addStart() {
        if (!m_request.start)
            return;
        const std::optional<double> seconds = readRate(*m_request.start);
        if (!seconds || *seconds < 0) {
            ignored("start", *m_request.start);
            return;
        }
        add({"-ss", *m_request.start});
    }

    void addVideoFrames() {
        if (!m_request.videoFrames)
            return;
        // A count below 1 is noted and dropped, so the output is then not cut short.
        const std::optional<long long> frames = readInteger(*m_request.videoFrames);
        if (!frames || *frames < 1) {
            ignored("picture count", *m_request.videoFrames);
            return;
        }
        add({"-frames:v", std::to_string(*frames)});
    }

    // Returns nullopt both for no size and for an unusable one, and notes only the latter.
    // addVideo takes just one of the two paths that call this, so the note appears once.
    std::optional<PictureSize> givenSize() {
        if (!m_request.size)
            return std::nullopt;
        const std::optional<PictureSize> size = readPictureSize(*m_request.size);
        if (!size)
            ignored("picture size", *m_request.size);
        return size;
    }

    // The source's own size, made even where the codec needs it.
    void keepSourceSize(const VideoCodecLimits& limits) {
        // Rounds each side down: a source of 853x481 becomes 852x480.
        if (limits.evenSize)
            add({"-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2"});
    }

    // FFmpeg applies -s after the -vf chain. The chain already ends in exactly this size, so both
    // must be built from the same adjusted value or the picture would be scaled again.
    void addPictureSize(const std::string& codec, const VideoCodecLimits& limits,
                        const std::optional<std::string>& aspect) {
        std::optional<PictureSize> size = givenSize();
        if (!size) {
            keepSourceSize(limits);
            return;
        }
        if (limits.evenSize && (size->width % 2 != 0 || size->height % 2 != 0)) {
            // Clearing the lowest bit rounds down, so 853x481 becomes 852x480; the lower bound of
            // 2 keeps a side of 1 from becoming 0.
            const PictureSize even{std::max(2, size->width & ~1), std::max(2, size->height & ~1)};
            note(codec + " takes only even picture sizes; using " + std::to_string(even.width) +
                 "x" + std::to_string(even.height) + " for " + *m_request.size);
            size = even;
        }
        // A source of another shape than the frame is fitted inside it, never stretched.
        add({"-s", std::to_string(size->width) + "x" + std::to_string(size->height), "-vf",
             pictureFitFilter(*size, aspect)});
    }

    // The frame is the largest picture: a smaller source is never enlarged, and no output gets
    // bars that its player does not need.
    void addPictureLimit(const VideoCodecLimits& limits) {
        // An odd size needs no adjustment here, because pictureLimitFilter rounds to even sides
        // itself.
        if (const std::optional<PictureSize> size = givenSize())
            add({"-vf", pictureLimitFilter(*size)});
        else
            keepSourceSize(limits);
    }

    void addFrameRate(const std::string& codec, const VideoCodecLimits& limits, bool largest) {
        if (!m_request.frameRate)
            return;
        // The number serves for comparing; where the codec takes any rate, the user's own text is
        // passed on.
        const std::optional<double> rate = readRate(*m_request.frameRate);
        if (!rate) {
            ignored("rate", *m_request.frameRate);
            return;
        }
        // An empty list means that the codec sets no fixed rates.
        if (limits.frameRates.empty()) {
            // As the largest, a slower source keeps its own rate instead of repeating frames.
            add({largest ? "-fpsmax" : "-r", *m_request.frameRate});
            return;
        }
        // Finds the listed rate with the smallest distance; on a tie the earlier entry stays. With
        // 25 and 30000/1001 listed, a wish for 28 gives 30000/1001, about 1.97 away instead of 3.
        const Rational* best = &limits.frameRates.front();
        for (const Rational& r : limits.frameRates)
            if (std::abs(r.value() - *rate) < std::abs(best->value() - *rate))
                best = &r;
        // A fraction is kept as one, since 30000/1001 has no exact decimal form.
        const std::string text = best->den == 1
                                     ? std::to_string(best->num)
                                     : std::to_string(best->num) + "/" + std::to_string(best->den);
        // Within rounding of the written value (29.97 for 30000/1001) it is the same rate.
        if (std::abs(best->value() - *rate) > 0.01)
            note(codec + " takes no rate of " + *m_request.frameRate + " per second; using " +
                 text);
        add({"-r", text});
    }

    // Channels and sample rate come before the bit rate, which may depend on both as they are
    // finally written, not as the user gave them.
    void addAudio() {
        const std::string codec = chosenCodec(m_request.audioCodec, m_defaults.audio);
        if (!codec.empty())
            add({"-c:a", codec});
        const AudioCodecLimits limits = audioLimits(codec, m_container);
        addVolume();
        const std::optional<int> channels = addChannels(codec, limits);
        const std::optional<int> rate = addSampleRate(codec, limits);
        addAudioBitRate(codec, limits, rate, channels);
    }

    void addVolume() {
        if (!m_request.volume)
            return;
        std::optional<long long> volume = readInteger(*m_request.volume);
        if (!volume) {
            ignored("volume", *m_request.volume);
            return;
        }
        if (*volume < 0) {
            note("a volume below 0 is silence; using 0");
            volume = 0;
        }
        // Volume counts in 256ths: 128 gives volume=128/256, half as loud, and 256 needs no
        // filter.
        constexpr long long kUnchanged = 256;
        if (*volume != kUnchanged)
            add({"-af", "volume=" + std::to_string(*volume) + "/256"});
    }

    // Returns the count actually written, or nullopt when the choice is left to FFmpeg.
    std::optional<int> addChannels(const std::string& codec, const AudioCodecLimits& limits) {
        if (!m_request.channels)
            return std::nullopt;
        const std::optional<long long> given = readInteger(*m_request.channels);
        constexpr long long kMostChannels = 64;
        // The range is checked on the wide integer, before the cast to int below.
        if (!given || *given < 1 || *given > kMostChannels) {
            ignored("channel count", *m_request.channels);
            return std::nullopt;
        }
        int channels = static_cast<int>(*given);
        // A maxChannels of 0 means no known limit. With a limit of 2, a request for 6 becomes 2
        // and is noted.
        if (limits.maxChannels > 0 && channels > limits.maxChannels) {
            note(codec + " takes at most " + std::to_string(limits.maxChannels) +
                 " channels; using " + std::to_string(limits.maxChannels));
            channels = limits.maxChannels;
        }
        add({"-ac", std::to_string(channels)});
        return channels;
    }

    // Returns the rate actually written, or nullopt when none is, for the bit rate step to use.
    std::optional<int> addSampleRate(const std::string& codec, const AudioCodecLimits& limits) {
        std::optional<long long> given;
        if (m_request.sampleRate) {
            given = readInteger(*m_request.sampleRate);
            constexpr long long kFastest = 1000000;
            if (!given || *given < 1 || *given > kFastest) {
                ignored("sample rate", *m_request.sampleRate);
                // From here an unusable rate counts as not given, so a container with its own list
                // still gets a rate.
                given.reset();
            }
        }
        if (!given) {
            // FFmpeg picks a rate the codec takes by itself, but knows nothing of the
            // container's own list.
            if (limits.containerRestrictsRates) {
                const int rate = nearestOf(limits.sampleRates, 44100);
                add({"-ar", std::to_string(rate)});
                return rate;
            }
            return std::nullopt;
        }
        int rate = static_cast<int>(*given);
        // An empty list allows any rate.
        const std::vector<int>& allowed = limits.sampleRates;
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), rate) == allowed.end()) {
            const int nearest = nearestOf(allowed, rate);
            // The container is named only when the list is its own and not the codec's.
            note(codec + (!limits.containerRestrictsRates ? "" : " in " + m_container) +
                 " takes no sample rate of " + std::to_string(rate) + " Hz; using " +
                 std::to_string(nearest));
            rate = nearest;
        }
        add({"-ar", std::to_string(rate)});
        return rate;
    }

    void addAudioBitRate(const std::string& codec, const AudioCodecLimits& limits,
                         std::optional<int> rate, std::optional<int> channels) {
        if (!m_request.audioBitrate)
            return;
        const std::optional<long long> wanted = readBitRate(*m_request.audioBitrate);
        if (!wanted) {
            ignored("audio bit rate", *m_request.audioBitrate);
            return;
        }
        long long bits = *wanted;
        if (limits.bitRate) {
            // The codec's rule may change the bit rate, or return nullopt when it lacks the sample
            // rate or channel count; then no -b:a is written.
            const std::optional<long long> taken = limits.bitRate(bits, rate, channels);
            if (!taken) {
                note(codec + " bit rate left to the codec: the sample rate or channel count "
                             "is not given");
                return;
            }
            if (*taken != bits)
                note(codec + " takes no bit rate of " + std::to_string(bits) + " here; using " +
                     std::to_string(*taken));
            bits = *taken;
        }
        add({"-b:a", std::to_string(bits)});
    }

    // Members are initialised in this order: m_container must stay above m_defaults, which is
    // looked up from it.
    const ConversionRequest& m_request;
    const std::string m_container;
    const ContainerDefaults m_defaults;
    Translation m_result;
};

} // namespace

// No output is named, so FFmpeg prints what it finds in the input and stops.
std::vector<std::string> probeArguments(const std::string& input) {
    return {"-nostdin", "-i", filePath(input)};
}

Translation translateConversion(const ConversionRequest& request) {
    return Translator(request).run();
}

} // namespace Encode
