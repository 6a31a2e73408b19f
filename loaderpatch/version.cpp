// The platform's version string; read by version tools, never by the command.
extern "C" {
extern const char seglatch_version_string[];
const char seglatch_version_string[] __attribute__((used)) = "$VER: Seglatch 1.0 (18.12.26)";
}
