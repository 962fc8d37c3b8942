package escaperoom.host;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;

/**
 * Reads a strings file of the assets: one "key = value" per line, '#' comments, "\n" and "\\" the
 * only escapes (the format of data/strings/README.md).
 */
public final class Strings {
    private Strings() {}

    public static Map<String, String> load(Path file) throws IOException {
        return parse(new String(Files.readAllBytes(file), StandardCharsets.UTF_8));
    }

    public static Map<String, String> parse(String text) throws IOException {
        Map<String, String> table = new HashMap<>();
        int number = 0;
        for (String line : text.split("\n", -1)) {
            ++number;
            String content = line.strip();
            if (content.isEmpty() || content.startsWith("#"))
                continue;
            int equals = content.indexOf('=');
            String key = equals < 0 ? "" : content.substring(0, equals).strip();
            if (key.isEmpty() || key.contains(" ") || key.contains("\t"))
                throw new IOException("line " + number + ": expected 'key = value'");
            if (table.containsKey(key))
                throw new IOException("line " + number + ": key '" + key + "' given twice");
            table.put(key, unescape(content.substring(equals + 1).strip(), number));
        }
        return table;
    }

    private static String unescape(String raw, int number) throws IOException {
        StringBuilder out = new StringBuilder(raw.length());
        for (int index = 0; index < raw.length(); ++index) {
            char c = raw.charAt(index);
            if (c != '\\') {
                out.append(c);
                continue;
            }
            char next = index + 1 < raw.length() ? raw.charAt(++index) : 0;
            if (next == 'n')
                out.append('\n');
            else if (next == '\\')
                out.append('\\');
            else
                throw new IOException("line " + number + ": unknown escape (only \\n and \\\\ exist)");
        }
        return out.toString();
    }
}
