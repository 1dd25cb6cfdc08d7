// Placeholder until the dialect table lands.
namespace encode_placeholder {
int unused() { return 0; }
} // namespace encode_placeholder
