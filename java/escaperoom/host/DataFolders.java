package escaperoom.host;

import java.io.File;
import java.util.Map;

/**
 * Where the Java host keeps what it writes: the data (the save file) and the files it downloads,
 * which may be thrown away. A folder named on the command line holds both, the downloads in its
 * "caches" folder. Otherwise they follow the XDG base directories: "$XDG_DATA_HOME/escape-room-java"
 * and "$XDG_CACHE_HOME/escape-room-java", falling back to "~/.local/share" and "~/.cache"; a
 * variable that is empty or not an absolute path counts as not set.
 */
public final class DataFolders {
    private static final String FOLDER_NAME = "escape-room-java";

    public final File data;
    public final File caches;

    private DataFolders(File data, File caches) {
        this.data = data;
        this.caches = caches;
    }

    /** The folders for `dataDirOption` (null for none) in `environment`; null folders when nothing names a home. */
    public static DataFolders choose(String dataDirOption, Map<String, String> environment, String home) {
        if (dataDirOption != null && !dataDirOption.isEmpty())
            return new DataFolders(new File(dataDirOption), new File(dataDirOption, "caches"));
        return new DataFolders(base(environment.get("XDG_DATA_HOME"), home, ".local/share"),
            base(environment.get("XDG_CACHE_HOME"), home, ".cache"));
    }

    private static File base(String variable, String home, String fallback) {
        if (variable != null && variable.startsWith("/"))
            return new File(variable, FOLDER_NAME);
        if (home != null && !home.isEmpty())
            return new File(new File(home, fallback), FOLDER_NAME);
        return null;
    }
}
