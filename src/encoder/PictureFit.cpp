#include "PictureFit.h"

#include <algorithm>

namespace Encode {

namespace {

std::string number(int value) {
    return std::to_string(value);
}

// A checked aspect ("W:H" or one number, digits and dots only) as an expression FFmpeg reads.
std::string aspectExpression(const std::string& aspect) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely on "(" + a temporary string.
    std::string expression = "(";
    const std::size_t colon = aspect.find(':');
    if (colon == std::string::npos) {
        expression += aspect;
    } else {
        expression.append(aspect, 0, colon);
        expression += '/';
        expression.append(aspect, colon + 1);
    }
    expression += ')';
    return expression;
}

} // namespace

std::string pictureFitFilter(PictureSize size, const std::optional<std::string>& aspect) {
    const std::string w = number(size.width);
    const std::string h = number(size.height);
    // The picture and the padded frame are laid out in even sizes, as 4:2:0 chroma needs;
    // an odd frame is cut from the padded one at the end.
    const std::string evenW = number(size.width + (size.width & 1));
    const std::string evenH = number(size.height + (size.height & 1));
    const std::string frameAspect = aspect ? aspectExpression(*aspect) : "(" + w + "/" + h + ")";
    // dar is the source's display aspect (its sample aspect ratio included): a wider source
    // takes the whole width, a narrower one the whole height.
    const std::string wider = "gt(dar," + frameAspect + ")";
    const std::string scale = "scale=w='if(" + wider + "," + evenW + ",max(2,min(" + evenW +
                              ",2*round(" + w + "*dar/" + frameAspect + "/2))))':h='if(" + wider +
                              ",max(2,min(" + evenH + ",2*round(" + h + "*" + frameAspect +
                              "/dar/2)))," + evenH + ")'";
    std::string chain = scale + ",pad=" + evenW + ":" + evenH + ":(ow-iw)/2:(oh-ih)/2";
    if (size.width % 2 != 0 || size.height % 2 != 0)
        chain += ",crop=" + w + ":" + h + ":0:0:exact=1";
    chain += aspect ? ",setdar=" + frameAspect : ",setsar=1";
    return chain;
}

std::string pictureLimitFilter(PictureSize largest) {
    const std::string evenW = number(std::max(2, largest.width & ~1));
    const std::string evenH = number(std::max(2, largest.height & ~1));
    // The source's display width in square pixels, and the scale that fits it: never above 1.
    const std::string displayW = "(iw*sar)";
    const std::string factor = "min(1,min(" + number(largest.width) + "/" + displayW + "," +
                               number(largest.height) + "/ih))";
    return "scale=w='max(2,min(" + evenW + ",2*round(" + displayW + "*" + factor +
           "/2)))':h='max(2,min(" + evenH + ",2*round(ih*" + factor + "/2)))',setsar=1";
}

} // namespace Encode
